#pragma once

// Makes the notification screens known to ZVScreenRegistry by class
// name, so that a side-menu row, a drawer row or a push naming one opens it. The application
// calls it once at start-up; a second call changes nothing.
void registerNotificationScreens();

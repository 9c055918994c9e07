#pragma once
#include "DevHandlerSupport.h"

namespace dev {

// A cloud-teaching path: for teachers only, anyone else is refused.
void handleTeacher(DevServer& server, const QString& path, SignedInHandler handler);

} // namespace dev

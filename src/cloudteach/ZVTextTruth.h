#pragma once
#include <QString>

// A text's truth value as the phone's string reads it: after blanks and a sign, "Y", "y", "T",
// "t" or a digit 1 to 9 (leading zeros skipped) is true. The server sends flags such as
// isSyncClass and isManager this way.
class ZVTextTruth {
public:
    static bool boolValue(const QString& text);
};

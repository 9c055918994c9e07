#pragma once
#include <QtGlobal>

class ZVWorkInfoView;

class ZVWorkInfoViewDelegate {
public:
    virtual ~ZVWorkInfoViewDelegate() = default;
    // A grade button was tapped and is now the selected one (0 to 3 for A to D).
    virtual void didSelectScoreWithIndex(ZVWorkInfoView*, qint64) {}
};

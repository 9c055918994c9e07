#pragma once
#include "ZVModel.h"

#include <utility>

// One comment on an answer.
class ZVComment : public ZVModel {
    ZV_MODEL(ZVComment, ZVModel)
    ZV_FIELD(QString, userHeadUrl);
    ZV_FIELD(QString, userPosition);
    ZV_FIELD(QString, commentContent);
    ZV_FIELD(QString, userId);
    ZV_FIELD(QString, commentTime); // milliseconds since 1970
    ZV_FIELD(QString, userName);

public:
    // "yyyy-MM-dd", computed on the first read and kept.
    QString formatCommentTime();
    void setFormatCommentTime(const QString& v) { m_formatCommentTime = v; }

    // Heights set by calculateFrame: first the text block's, second the comment row's.
    std::pair<double, double> frame{0, 0};
    // Lays the text out in the 12-point system font within the main screen's width less 134
    // points.
    void calculateFrame();

private:
    QString m_formatCommentTime;
};

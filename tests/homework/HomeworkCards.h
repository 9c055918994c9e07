#pragma once
#include "Button.h"
#include "Color.h"
#include "ImageView.h"
#include "Label.h"
#include "ScreenHarness.h"
#include "View.h"
#include "ViewController.h"
#include "ZVCommonVariable.h"
#include "ZVResourceModel.h"
#include "ZVUserModel.h"
#include "ZVWork.h"
#include "ZVWorkFrames.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <memory>

// Homework records and signed-in roles for the card and row tests.
namespace HomeworkCards {

// Three lines of description in 14-point text on any phone width from 320 up.
inline QString longText()
{
    return QStringLiteral("请同学们预习第三单元的课文，朗读三遍并圈出生字词，"
                          "把不懂的句子写在练习本上，明天上课我们一起讨论，"
                          "还要完成课后练习第一题和第二题，家长签字后带来。");
}

inline QJsonArray classes(int count)
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{QStringLiteral("classId"), QString::number(i)},
                                {QStringLiteral("className"), QStringLiteral("三年级%1班").arg(i)}});
    return list;
}

inline QJsonArray resources(int count, const QString& fileType)
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{QStringLiteral("fileType"), fileType},
                                {QStringLiteral("fileName"), QStringLiteral("资料%1").arg(i)},
                                {QStringLiteral("url"), QString()}});
    return list;
}

// A task as a list receives it, with scene and role set and its layout computed.
inline std::shared_ptr<ZVWork> work(const QJsonObject& keys, qint64 scene, qint64 role)
{
    QJsonObject all{{QStringLiteral("userName"), QStringLiteral("王老师")},
                    {QStringLiteral("publishTime"), QStringLiteral("1457056800000")},
                    {QStringLiteral("endTime"), QStringLiteral("1457316000000")},
                    {QStringLiteral("courseName"), QStringLiteral("语文")},
                    {QStringLiteral("lessonName"), QStringLiteral("第三单元 春晓")}};
    for (auto it = keys.begin(); it != keys.end(); ++it)
        all.insert(it.key(), it.value());
    auto w = ZVModel::objectWithKeyValues<ZVWork>(all);
    w->scene = scene;
    w->role = role;
    w->frames = ZVWorkFrames::framesFromWork(*w);
    return w;
}

// What a view draws, itself and inside: texts, titled or pictured buttons, pictures and
// coloured areas that are on screen.
inline void collectDrawn(ui::View* v, QList<ui::View*>& out)
{
    if (v->isHidden() || v->alpha() <= 0.01 || v->frame().isEmpty())
        return;
    bool drawn = v->backgroundColor().alpha() > 0;
    if (auto* label = qobject_cast<ui::Label*>(v))
        drawn = !label->text().trimmed().isEmpty();
    else if (auto* button = qobject_cast<ui::Button*>(v))
        drawn = drawn || !button->currentTitle().isEmpty() || !button->currentImage().isNull();
    else if (auto* image = qobject_cast<ui::ImageView*>(v))
        drawn = drawn || !image->image().isNull();
    if (drawn)
        out.append(v);
    if (qobject_cast<ui::Button*>(v))
        return;
    for (ui::View* child : v->subviews())
        collectDrawn(child, out);
}
inline QList<ui::View*> drawnViews(ui::View* v)
{
    QList<ui::View*> out;
    collectDrawn(v, out);
    return out;
}

// The signed-in user's duty decides the role number the layouts read.
inline void signInAs(const QString& duty)
{
    auto user = std::make_shared<ZVUserModel>();
    user->userId = QStringLiteral("10001");
    user->dutyId = duty;
    ZVCommonVariable::sharedZVCommonVariable().setUser(user);
}

// A white phone screen (320 × 568) in a window, on which a test lays the row it shows.
class RowScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        vc = new ui::ViewController();
        h.open(vc);
        vc->view()->setBackgroundColor(ui::colors::white());
    }

    zvtest::ScreenHarness h;
    ui::ViewController* vc = nullptr;
};

} // namespace HomeworkCards

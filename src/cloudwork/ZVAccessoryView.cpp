/*
 * Builds a view holding one fixed grey caption label at a set place within it.
 */
#include "ZVAccessoryView.h"

#include "Font.h"
#include "Label.h"
#include "ZVCommonFunctions.h"

ZVAccessoryView::ZVAccessoryView(const ui::Rect& frame, QWidget* parent) : ui::View(frame, parent)
{
    auto* label = new ui::Label();
    label->setText(QStringLiteral("上传作业附件"));
    label->setTextColor(ZVColorFromHexString(QStringLiteral("#555555")));
    label->setFont(ui::Font::systemFont(14));
    label->setFrame({15, 17, 180, 15});
    addSubview(label);
}

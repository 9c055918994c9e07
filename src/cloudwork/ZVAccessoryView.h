#pragma once
#include "View.h"

// The caption above the attachments of a hand-in: "上传作业附件".
class ZVAccessoryView : public ui::View {
    Q_OBJECT
public:
    explicit ZVAccessoryView(const ui::Rect& frame = {}, QWidget* parent = nullptr);
};

#pragma once
#include "View.h"

#include <QStringList>
#include <functional>

namespace ui {
class Button;
class Label;
} // namespace ui

// The bar of students who have not handed in: "未提交", their names (a few on one line, or
// all of them when unfolded), the fold button and the reminder button. Its owner places the
// parts as it folds and unfolds the names.
class ZVNotSubmitView : public ui::View {
    Q_OBJECT
public:
    explicit ZVNotSubmitView(const ui::Rect& frame = {}, QWidget* parent = nullptr);

    ui::Label* titleLabel() const { return m_titleLabel; }
    ui::Label* detailLabel() const { return m_detailLabel; }
    ui::Button* moreButton() const { return m_moreButton; }
    ui::Button* warnButton() const { return m_warnButton; }

    // The fold button's state and the place of its arrow.
    void setUnfolded(bool unfolded);
    // The folded places: one line of the text that shows the most names and still fits whole,
    // `textShowing(n)` being the line with the first n of the `names` names; the two buttons
    // under it.
    void layoutFolded(qsizetype names, const std::function<QString(qsizetype)>& textShowing);
    // The unfolded places: the pieces of the text (a name with the mark after it, the last with
    // the count) line after line, each line as many whole pieces as fit, the buttons under the
    // last line; returns the bar's height.
    double layoutUnfolded(const QStringList& pieces);

private:
    void placeButtons();
    // The fold button's text and, right after it, its arrow, for the button's state.
    void placeMoreArrow();

    ui::Label* m_titleLabel = nullptr;
    ui::Label* m_detailLabel = nullptr;
    ui::Button* m_moreButton = nullptr;
    ui::Button* m_warnButton = nullptr;
};

#pragma once
#include "View.h"
#include "ZVWorkInfoViewDelegate.h"

#include <QList>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The head of a homework card and of a submission: who published it and when, the English
// words of a spoken-English task, the description with its fold button, and a button at the
// top right (delete on a card, grade on a submission) with the four grade buttons beside it.
// The owner gives it its frame; everything inside follows the width.
class ZVWorkInfoView : public ui::View {
    Q_OBJECT
public:
    static ZVWorkInfoView* createInstance();
    explicit ZVWorkInfoView(const ui::Rect& frame = {}, QWidget* parent = nullptr);

    ZVWorkInfoViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(ZVWorkInfoViewDelegate* delegate) { m_delegate = delegate; }

    ui::ImageView* head() const { return m_head; }
    ui::Label* name() const { return m_name; }
    ui::Label* job() const { return m_job; }
    ui::Label* time() const { return m_time; }
    ui::View* line() const { return m_line; }
    ui::Button* operateButton() const { return m_operateButton; }
    ui::ImageView* dashLine() const { return m_dashLine; }
    ui::Label* descripte() const { return m_descripte; }
    ui::Label* english() const { return m_english; }
    ui::ImageView* englishIcon() const { return m_englishIcon; }
    ui::Button* allButton() const { return m_allButton; }
    ui::Label* englishScore() const { return m_englishScore; }
    const QList<ui::Button*>& scores() const { return m_scores; }
    qint64 currentSelectIndex() const { return m_currentSelectIndex; }

    // The space between the English words and the description (negative: the description
    // moves up into the room the hidden English words leave).
    double descripteConstraint() const { return m_descripteConstraint; }
    void setDescripteConstraint(double constant);

    // The English words' top; the description starts the constraint below their bottom. The
    // constraint under words that show, and under hidden ones (negative: the description moves
    // up into the room they leave). Below: the room the fold button takes under the description.
    static constexpr double kEnglishTop = 89;
    static constexpr double kEnglishDescriptionConstraint = 20;
    static constexpr double kPlainDescriptionConstraint = -23;
    static constexpr double kFoldGap = 5;
    static constexpr double kFoldHeight = 25;
    // The description as this view lays it out in a head `viewWidth` wide: its height with at
    // most `lines` lines (0: all), and whether two lines cut it (only then has the fold button
    // anything to show or hide). Layouts worked out ahead of the view use these too, so that a
    // row is as tall as what its head draws.
    static double descriptionHeight(const QString& text, double viewWidth, int lines);
    static bool descriptionNeedsMoreThanTwoLines(const QString& text, double viewWidth);
    // The English words' height in a head `viewWidth` wide (0 without words).
    static double englishHeight(const QString& text, double viewWidth);

    void setScoresHidden(bool hidden);
    // A grade index as text: "" or "-1" clears the grade and the operate button reads "评分";
    // "0" to "3" select that grade, whose letter the operate button then shows.
    void configScore(const QString& score);
    // Selects the grade button (a negative index only deselects; 4 or more changes nothing).
    void selectScore(qint64 index);

    void layoutSubviews() override;

private:
    void placeScores();

    ZVWorkInfoViewDelegate* m_delegate = nullptr;
    ui::ImageView* m_head = nullptr;
    ui::Label* m_name = nullptr;
    ui::Label* m_job = nullptr;
    ui::Label* m_time = nullptr;
    ui::View* m_line = nullptr;
    ui::Button* m_operateButton = nullptr;
    ui::ImageView* m_dashLine = nullptr;
    ui::Label* m_descripte = nullptr;
    ui::Label* m_english = nullptr;
    ui::ImageView* m_englishIcon = nullptr;
    ui::Button* m_allButton = nullptr;
    ui::Label* m_englishScore = nullptr;
    QList<ui::Button*> m_scores;
    qint64 m_currentSelectIndex = -1;
    double m_descripteConstraint = kPlainDescriptionConstraint;
};

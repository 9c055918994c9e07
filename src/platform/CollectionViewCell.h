#pragma once
#include "View.h"

namespace ui {

// A reusable view of a collection: cells for items, and the same base for section headers and
// footers. Screens put their views into contentView.
class CollectionReusableView : public View {
    Q_OBJECT
public:
    explicit CollectionReusableView(const Rect& frame = {}, QWidget* parent = nullptr);
    QString reuseIdentifier() const { return m_reuseIdentifier; }
    void setReuseIdentifier(const QString& id) { m_reuseIdentifier = id; }
    virtual void prepareForReuse() {}

private:
    QString m_reuseIdentifier;
};

class CollectionViewCell : public CollectionReusableView {
    Q_OBJECT
public:
    explicit CollectionViewCell(const Rect& frame = {}, QWidget* parent = nullptr);
    View* contentView() const { return m_contentView; }
    View* backgroundView() const { return m_backgroundView; }
    void setBackgroundView(View* view);
    View* selectedBackgroundView() const { return m_selectedBackgroundView; }
    void setSelectedBackgroundView(View* view);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);
    void layoutSubviews() override;

private:
    View* m_contentView = nullptr;
    View* m_backgroundView = nullptr;
    View* m_selectedBackgroundView = nullptr;
    bool m_selected = false;
    bool m_highlighted = false;
};

} // namespace ui

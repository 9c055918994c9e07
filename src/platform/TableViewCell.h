#pragma once
#include "View.h"

namespace ui {

class Label;
class ImageView;

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellEditingStyle { None, Delete, Insert };

// One row of a table. Screens put their views into contentView; the text label, detail label
// and image view of the standard styles are made on first use. A cell that leaves the screen
// waits in its table's reuse pool and is handed out again by its reuse identifier after
// prepareForReuse.
class TableViewCell : public View {
    Q_OBJECT
public:
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, const QString& reuseIdentifier = {},
                           QWidget* parent = nullptr);
    ~TableViewCell() override;

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    TableViewCellStyle style() const { return m_style; }
    View* contentView() const { return m_contentView; }
    Label* textLabel();
    Label* detailTextLabel();
    ImageView* imageView();

    TableViewCellAccessoryType accessoryType() const { return m_accessory; }
    void setAccessoryType(TableViewCellAccessoryType type);
    View* accessoryView() const { return m_accessoryView; }
    void setAccessoryView(View* view);
    TableViewCellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(TableViewCellSelectionStyle style) { m_selectionStyle = style; }
    View* selectedBackgroundView() const { return m_selectedBackground; }
    void setSelectedBackgroundView(View* view);

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated = false);
    bool isEditing() const { return m_editing; }
    // editingStyle Delete shows the delete control; with multiSelect a selection circle.
    virtual void setEditing(bool editing, bool animated = false);
    void setEditingControl(TableViewCellEditingStyle style, bool multiSelect);
    bool showsDeleteConfirmation() const { return m_confirming; }
    void setShowsDeleteConfirmation(bool on, const QString& title = QStringLiteral("删除"));
    // Where the editing control and the delete button lie, in the cell's coordinates.
    Rect editingControlRect() const;
    Rect deleteConfirmationRect() const;

    // The separator line under the cell (the table switches it per its style).
    void setSeparatorVisible(bool on);
    EdgeInsets separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(const EdgeInsets& inset) { m_separatorInset = inset; update(); }

    virtual void prepareForReuse() {}
    void layoutSubviews() override;
    void draw(QPainter& painter, const Rect& rect) override;

private:
    void applyBackground();
    QString m_reuseIdentifier;
    TableViewCellStyle m_style;
    View* m_contentView = nullptr;
    Label* m_textLabel = nullptr;
    Label* m_detailLabel = nullptr;
    ImageView* m_imageView = nullptr;
    View* m_accessoryView = nullptr;
    View* m_selectedBackground = nullptr;
    TableViewCellAccessoryType m_accessory = TableViewCellAccessoryType::None;
    TableViewCellSelectionStyle m_selectionStyle = TableViewCellSelectionStyle::Default;
    TableViewCellEditingStyle m_editingStyle = TableViewCellEditingStyle::Delete;
    EdgeInsets m_separatorInset{0, 15, 0, 0};
    QString m_deleteTitle;
    bool m_multiSelect = false;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_editing = false;
    bool m_confirming = false;
    bool m_separator = false;
};

} // namespace ui

#pragma once
#include "TableViewCell.h"
#include "ZVStoreInfo.h"

#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// One app of the app centre: icon, name and one-line summary. The detail page shows the same
// row with the open button at its right.
class ZVAppStoreListTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "appStoreCell";
    static constexpr double kHeight = 86;

    explicit ZVAppStoreListTableViewCell(const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));

    void setStoreInfo(const std::shared_ptr<ZVStoreInfo>& storeInfo);
    // Makes the open button visible, in the app's orange, and leaves room for it.
    void showOpenButton();

    ui::ImageView* photoView() const { return m_photoView; }
    ui::Label* titleLabel() const { return m_titleLabel; }
    ui::Label* detailLabel() const { return m_detailLabel; }
    ui::Button* openButton() const { return m_openButton; }
    // The room kept at the right of the labels.
    double bottomRightLayout() const { return m_bottomRightLayout; }

    void layoutSubviews() override;

private:
    ui::ImageView* m_photoView = nullptr;
    ui::Label* m_titleLabel = nullptr;
    ui::Label* m_detailLabel = nullptr;
    ui::Button* m_openButton = nullptr;
    double m_bottomRightLayout = 15;
};

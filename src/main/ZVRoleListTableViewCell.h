#pragma once
#include "TableViewCell.h"
#include "ZVRoleModel.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One linked account in the role list: avatar, "name | position", relative name and the
// check mark of the signed-in account.
class ZVRoleListTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "roleListCell";
    ZVRoleListTableViewCell();

    std::shared_ptr<ZVRoleModel> roleModel() const { return m_roleModel; }
    void setRoleModel(const std::shared_ptr<ZVRoleModel>& model);

    ui::ImageView* photoView() const { return m_photoView; }
    ui::Label* nameLabel() const { return m_nameLabel; }
    ui::Label* detailLabel() const { return m_detailLabel; }
    ui::ImageView* checkView() const { return m_checkView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ZVRoleModel> m_roleModel;
    ui::ImageView* m_photoView;
    ui::Label* m_nameLabel;
    ui::Label* m_detailLabel;
    ui::ImageView* m_checkView;
};

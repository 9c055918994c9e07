#pragma once
#include <QJsonObject>
#include <QString>
#include <memory>

// One row of the side menu.
class ZVLeftMenuModel {
public:
    QString icon;
    QString title;
    // The class name of the screen the row opens (created through ZVScreenRegistry); empty
    // when the table names none.
    QString destVC;
    bool check = false;

    static std::shared_ptr<ZVLeftMenuModel> initWithDictionary(const QJsonObject& dict);
};

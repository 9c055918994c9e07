/*
 * Builds one side-menu row from a table entry; a key absent from the entry leaves that field
 * empty, and check always starts false.
 */
#include "ZVLeftMenuModel.h"

std::shared_ptr<ZVLeftMenuModel> ZVLeftMenuModel::initWithDictionary(const QJsonObject& dict)
{
    auto model = std::make_shared<ZVLeftMenuModel>();
    if (dict.contains(QLatin1String("icon")))
        model->icon = dict.value(QLatin1String("icon")).toString();
    if (dict.contains(QLatin1String("title")))
        model->title = dict.value(QLatin1String("title")).toString();
    if (dict.contains(QLatin1String("destVC")))
        model->destVC = dict.value(QLatin1String("destVC")).toString();
    return model;
}

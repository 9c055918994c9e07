/*
 * Keeps ids and names as parallel lists that always change together, so one position in each
 * describes one receiver.
 */
#include "ZVPickedReceivers.h"

void ZVPickedReceivers::add(const QString& id, const QString& name)
{
    if (m_ids.contains(id))
        return;
    m_ids.append(id);
    m_names.append(name);
}

void ZVPickedReceivers::remove(const QString& id)
{
    const qsizetype at = m_ids.indexOf(id);
    if (at < 0)
        return;
    m_ids.removeAt(at);
    m_names.removeAt(at);
}

void ZVPickedReceivers::clear()
{
    m_ids.clear();
    m_names.clear();
}

void ZVPickedReceivers::assign(const QStringList& ids, const QStringList& names)
{
    clear();
    // Stops at the shorter list, and add skips repeated ids, so three ids with two names keep at
    // most two pairs.
    for (qsizetype i = 0; i < ids.size() && i < names.size(); ++i)
        add(ids.at(i), names.at(i));
}

#pragma once
#include <QList>
#include <QStringList>
#include <memory>

// The receivers a picker has chosen: ids in the order of picking, each with its name at the same
// position. An id is listed once however many ways it was picked (a class through its grade and
// through "所有班级", a colleague through two groups), so a notification reaches each receiver
// once and a name never drifts from its id.
class ZVPickedReceivers {
public:
    const QStringList& ids() const { return m_ids; }
    const QStringList& names() const { return m_names; }
    bool isEmpty() const { return m_ids.isEmpty(); }
    bool contains(const QString& id) const { return m_ids.contains(id); }

    // Appends the receiver unless its id is listed already.
    void add(const QString& id, const QString& name);
    void remove(const QString& id);
    void clear();
    // The list handed back by a picker, kept as given when ids and names pair up, otherwise
    // (and for repeated ids) cut to the pairs that do.
    void assign(const QStringList& ids, const QStringList& names);

    // A copy of a picker's records and of the records each one lists, so that a picker can change
    // marks freely and the opener's list stays as it was until "完成" hands the copy back.
    template <class Parent, class Child>
    static QList<std::shared_ptr<Parent>> deepCopy(const QList<std::shared_ptr<Parent>>& list,
                                                   QList<std::shared_ptr<Child>> Parent::*children)
    {
        QList<std::shared_ptr<Parent>> out;
        for (const auto& parent : list) {
            auto copy = std::make_shared<Parent>(*parent);
            QList<std::shared_ptr<Child>> kids;
            for (const auto& child : (*parent).*children)
                kids.append(std::make_shared<Child>(*child));
            (*copy).*children = kids;
            out.append(copy);
        }
        return out;
    }

private:
    QStringList m_ids;
    QStringList m_names;
};

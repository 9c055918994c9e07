#pragma once
#include "ZVLostChanges.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// Rows whose delete got no answer, or whose mark as read where their list holds only the unread
// ones: the list, read again from its first page, says whether the school took them out. The
// notification centre's lists, the received details and the drawer of unread notifications judge
// it alike.
struct ZVLostDeletion {
    QStringList ids;
    // The rows' times as their list orders them, newest first (0 for one not known).
    QList<qint64> times;
    // The most rows a page of the list has held (0 when not known): the school fills every page
    // but the last, so a page with fewer rows, like one with none, is the end of the list.
    qsizetype fullPage = 0;

    // A page of the list: the ids naming its rows (a row may be named more than one way), how
    // many rows it has, and the time of its last one.
    struct Page {
        QStringList ids;
        qsizetype rows = 0;
        qint64 lastTime = 0;
    };
    enum class Found {
        Gone,     // none of the rows is held
        Held,     // one is on the page, or cannot be placed (its time unknown, or the page's last)
        Further,  // the page is full, and a row older than its last may be on the next one
    };
    // A page of rows that carry their `time` as the list orders them, each named by `id`.
    template <class Row>
    static Page pageOf(const QList<std::shared_ptr<Row>>& rows, QString Row::*id)
    {
        Page page;
        for (const auto& row : rows)
            page.ids << (*row).*id;
        page.rows = rows.size();
        page.lastTime = rows.isEmpty() ? 0 : rows.last()->time.toLongLong();
        return page;
    }

    // What the page says of the rows; those it leaves to the next page stay in ids and times.
    Found judge(const Page& page);

    // Reads the page of the list whose rows are older than `before` (0: the first page), and
    // gives it, or null when it could not be had.
    using ReadPage = std::function<void(qint64 before, std::function<void(const Page* page)> got)>;
    // What the pages said: No when the school holds none of the rows, Yes when it holds one or
    // one cannot be placed, Unknown when a page they may lie on could not be had.
    using Told = std::function<void(ZVLostChanges::Held held)>;
    // Judges the page (null: it could not be had, which tells nothing) and as many pages after it
    // as the rows may lie on.
    void settle(const Page* page, const ReadPage& read, Told told) const;
    // The same from the list's first page, read first.
    void settleFromStart(const ReadPage& read, Told told) const;
};

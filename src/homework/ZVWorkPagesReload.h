#pragma once
#include "ZVWork.h"

#include <QList>
#include <functional>
#include <memory>
#include <optional>

// A list of homework cards paged by publication time, asked for again while the teacher reads
// it: page after page from the first, until the pages hold as many cards as the list shows or
// the list ends, so that the cards below the first page are as fresh as the others and the
// teacher's place is still in the list.
class ZVWorkPagesReload {
public:
    using Page = QList<std::shared_ptr<ZVWork>>;
    // Asks the school for the page after `timeline` ("0": the first page) and hands over what
    // came, or nothing when the school did not give it.
    using Fetch = std::function<void(const QString& timeline, std::function<void(std::optional<Page>)> answered)>;

    // `done` gets every page in order, or nothing as soon as one of them did not come. The
    // server decides how many cards a page holds: a page shorter than `fullestPage` (the most
    // the list has been given at once) or than an earlier page, or an empty one, is the end.
    static void run(Fetch fetch, qsizetype rows, qsizetype fullestPage, std::function<void(std::optional<QList<Page>>)> done);
    // The key the next page is asked for after `page`: the publication time of its last card.
    static QString timelineAfter(const Page& page);
};

#pragma once
#include "ZVEnglishLearnWord.h"

#include <QList>
#include <memory>

// What the word list hands the word practice screen, which it makes by its class name through
// ZVScreenRegistry: the words of the list (the same word objects, so that the best scores the
// practice writes into them show when the list reappears) and the 1-based position of the word
// to show first, always inside the list.
class ZVEnglishWordDisplayInput {
public:
    static constexpr const char* kClassName = "ZVEnglishWordDisplayController";

    virtual ~ZVEnglishWordDisplayInput() = default;
    virtual void setDataSource(const QList<std::shared_ptr<ZVEnglishLearnWord>>& dataSource) = 0;
    virtual void setIndex(qint64 index) = 0;
};

#pragma once
#include "Geometry.h"

#include <QList>
#include <memory>

// Where the tiles of an attachment grid go, worked out once when a cell's height is computed.
// Made only by the factories, which give no record for zero items.
class ZVImageShowFrame {
public:
    // Square pictures and video covers in the width less 115: one row for up to three, two by
    // two for four, three columns from five.
    static std::shared_ptr<ZVImageShowFrame> imagesFrameFromCount(qint64 count, double showViewWidth);
    // 80 × 87 tiles, three a row, 94 apart across and 101 down.
    static std::shared_ptr<ZVImageShowFrame> filesFrameFromCount(qint64 count, double showViewWidth);
    static std::shared_ptr<ZVImageShowFrame> courseWareFrameFromCount(qint64 count, double showViewWidth);
    // Like files, 117 down, with 30 more under the last row for the names below the tiles.
    static std::shared_ptr<ZVImageShowFrame> syncClassFrameFromCount(qint64 count, double showViewWidth);

    // One rectangle per item, in the grid's own coordinates.
    QList<ui::Rect> imageFrames;
    // The width given and the height the tiles need.
    ui::Size showViewSize;
};

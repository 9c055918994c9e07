#pragma once
// How a synchronous classroom's game tiles read in a picture of the window: each game's picture
// whole in its tile, and each name in a font that reads, kept to its tile's column.
#include "Button.h"
#include "ImageLoader.h"
#include "Label.h"
#include "ScreenHarness.h"
#include "TestSupport.h"
#include "ToolCallTest.h"
#include "Window.h"
#include "ZVImageShowView.h"
#include "model/DevDatabase.h"

#include <QImage>
#include <QJsonArray>
#include <QList>
#include <QPainter>
#include <QUrl>
#include <cstdlib>
#include <gtest/gtest.h>

namespace zvtest {

// Publishes to 三年级二班, as the signed-in teacher, a synchronous classroom of the two games of
// 6 秋天的雨: square pictures larger than a tile, names longer than a tile is wide. Its work id,
// or an empty text when the school refused it.
inline QString publishLessonGames(dev::DevServer& server)
{
    if (!requestAccepted(QStringLiteral("cloudteach/PublishTask"),
                         {{"unitId", "70007"},
                          {"taskType", "3"},
                          {"taskItemIds", "w700074,w700075"},
                          {"requireCommitTime", "1"},
                          {"content", "课堂上玩两个游戏"},
                          {"classes", QJsonArray{"302"}}}))
        return {};
    QString workId;
    server.withState([&](dev::DevState& s) {
        workId = dev::Sql::scalar(s, QStringLiteral("SELECT work_id FROM homework ORDER BY rowid DESC LIMIT 1")).toString();
    });
    return workId;
}

struct GameTile {
    ui::Button* tile = nullptr;
    ui::Label* name = nullptr;
    QString url; // the game's picture
};

// The mean difference, in levels of a channel, between the part of the window picture (in
// points) and the picture laid on white, both brought to 40 × 40.
inline double pictureDifference(const QImage& shot, const QRectF& part, const QImage& picture)
{
    const double dpr = shot.devicePixelRatio();
    const QRect pixels(QPointF(part.topLeft() * dpr).toPoint(), QPointF(part.bottomRight() * dpr).toPoint());
    const QSize side(40, 40);
    const QImage seen
        = shot.copy(pixels).convertToFormat(QImage::Format_RGB32).scaled(side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage onWhite(picture.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    QPainter(&onWhite).drawImage(0, 0, picture);
    const QImage meant = onWhite.scaled(side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double sum = 0;
    for (int y = 0; y < side.height(); ++y)
        for (int x = 0; x < side.width(); ++x) {
            const QRgb a = seen.pixel(x, y), b = meant.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    return sum / (3.0 * side.width() * side.height());
}

// Every tile shows its whole picture, scaled to fit the tile; every name is drawn in a font of
// at least 12, inside its tile's column, nothing of it in the gaps between the columns, and a
// name longer than its column is cut at its end.
inline void expectGameTilesRead(const QImage& shot, const QList<GameTile>& tiles)
{
    const double dpr = shot.devicePixelRatio();
    for (const GameTile& t : tiles) {
        SCOPED_TRACE(t.name ? t.name->text().toStdString() : t.url.toStdString());
        ASSERT_TRUE(t.tile && t.name);
        const QImage picture = platform::ImageLoader::shared().cachedImage(QUrl(t.url));
        ASSERT_FALSE(picture.isNull());
        const QRectF tile = t.tile->frameInWindow().toQt();
        const QSizeF fitted = QSizeF(picture.size()).scaled(tile.size(), Qt::KeepAspectRatio);
        const QRectF whole(tile.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        EXPECT_LT(pictureDifference(shot, whole, picture), 12) << "the picture is not shown whole in its tile";

        EXPECT_GE(t.name->font().pixelSize(), 12);
        const QRectF name = t.name->frameInWindow().toQt();
        EXPECT_GE(name.left(), tile.left() - 0.5);
        EXPECT_LE(name.right(), tile.right() + 0.5);
        if (t.name->sizeThatFits({1e6, 0}).width > name.width()) {
            EXPECT_EQ(t.name->lineBreakMode(), ui::LineBreakMode::ByTruncatingMiddle);
        }
        // The gaps beside the tile, as high as the name, are all the colour between the tiles.
        const QPoint between = QPointF(QPointF(tile.right() + 7, tile.center().y()) * dpr).toPoint();
        ASSERT_TRUE(shot.valid(between));
        const QRgb back = shot.pixel(between);
        int inked = 0;
        for (const double from : {tile.left() - 13, tile.right() + 1})
            for (int y = int(name.top() * dpr); y < int(name.bottom() * dpr); ++y)
                for (int x = int(from * dpr); x < int((from + 12) * dpr); ++x) {
                    if (!shot.valid(x, y))
                        continue;
                    const QRgb p = shot.pixel(x, y);
                    if (std::abs(qRed(p) - qRed(back)) + std::abs(qGreen(p) - qGreen(back)) + std::abs(qBlue(p) - qBlue(back))
                        > 48)
                        ++inked;
                }
        EXPECT_EQ(inked, 0) << "the name runs out of its tile's column";
    }
}

// The grid's tiles of the games, once their pictures are in, as the window shows them.
inline void expectGameTilesRead(ScreenHarness& h, ZVImageShowView* grid, const QList<std::shared_ptr<ZVResourceModel>>& games)
{
    ASSERT_EQ(grid->tiles().size(), games.size());
    QList<GameTile> tiles;
    for (qsizetype i = 0; i < games.size(); ++i) {
        ASSERT_TRUE(games[i]);
        tiles.append({grid->tiles()[i], grid->nameOfTile(grid->tiles()[i]), games[i]->url});
    }
    ASSERT_TRUE(waitUntil([&] {
        for (const GameTile& t : tiles)
            if (platform::ImageLoader::shared().cachedImage(QUrl(t.url)).isNull())
                return false;
        return true;
    }));
    h.settle();
    h.advance(1);
    expectGameTilesRead(h.window()->grab().toImage(), tiles);
}

} // namespace zvtest

// The app's named images: every name the app draws has a file, each file gives an image of
// its size in points, and the screens' ways of writing a name all find it.
#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"
#include "ScreenHarness.h"
#include "ViewController.h"
#include "ZVImageAssets.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// One size in points shared by every image name listed with it.
struct SizeGroup {
    Size points;
    std::vector<const char*> names;
};

// Every image the app draws, by its size in points.
const std::vector<SizeGroup> kImages = {
    {{8, 13}, {"myInfo_arrow_white", "notificationCenter_image_colleague_arrows"}},
    {{8, 14}, {"editCourse_img_rightArrow"}},
    {{9, 9}, {"menu_left_index_icon"}},
    {{10, 10}, {"workmanager_image_orangeOval", "workmanager_image_oval"}},
    {{12, 7}, {"notificationCenter_image_arrowsYes", "sendHomework_btn_downArrow", "workmanager_image_down"}},
    {{12, 12}, {"childHomework_image_time"}},
    {{12, 21}, {"login_image_background_back", "navigationbar_back", "navigationbar_back_deepgray"}},
    {{14, 14}, {"cloudLearn_class_hour", "workDetail_1", "workDetail_2", "workDetail_3", "workDetail_4",
                "workManager_image_tips"}},
    {{15, 15}, {"childHomework_image_grayStar", "childHomework_image_star"}},
    {{16, 16}, {"notificationCenter_image_senFailure",
                "notificationCenter_image_sendSuccess", "workmanager_image_comment"}},
    {{20, 20}, {"accessory_btn_selectLogo", "accessory_btn_selected", "audio_vc_animal_effect", "check_down", "check_up",
                "cloudLearn_english_type_download", "cloudLearn_english_type_download1",
                "cloudLearn_english_type_download2", "cloudLearn_english_type_download3", "cloudLearn_english_type_download4",
                "cloudLearn_english_type_go", "cloudLearn_english_word_horn", "editCourse_btn_topDelete",
                "notificationCenter_image_ accessory", "notificationCenter_image_close", "notificationCenter_image_delete",
                "notificationCenter_image_delete-1", "notificationCenter_image_sure",
                "send Blackboard_btn_delete", "sendGuidanceLearn_img_write", "zarvo_check_green"}},
    {{22, 22}, {"cloudTeach_butotn_massageNotice", "cloudTeach_button_class", "cloudTeach_button_menu",
                "myInfo_account_email_icon", "myInfo_account_safe_icon", "myInfo_system_about_icon",
                "myInfo_system_setting_icon", "myInfo_system_share_icon", "myInfo_system_version_icon",
                "myInfo_teach_manage_icon"}},
    {{23, 5}, {"notificationCenter_image_more"}},
    {{24, 24}, {"notificationCenter_image_addAccessory"}},
    {{26, 10}, {"audio_record_topImage"}},
    {{25, 25}, {"menu_chat_gray_icon", "menu_cloud_homework_icon", "menu_cloud_learn_icon", "menu_cloud_teach_icon",
                "menu_homework_manager_icon", "menu_personal_information_icon", "menu_upload_gray_icon"}},
    {{30, 30}, {"btn_audioPlay", "btn_audioStop", "button_close", "cloudLearn_english_type_pass", "zarvo_default_university_small",
                "zarvo_elite_university_small", "zarvo_key_university_small", "zarvo_one_university_small",
                "zarvo_pass_university_small", "zarvo_three_university_small", "zarvo_two_university_small"}},
    {{32, 32}, {"cloudLearn_home_english_icon", "cloudLearn_home_improveScore_icon", "cloudLearn_home_reroom_icon",
                "cloudLearn_home_room_icon", "cloudLearn_home_store_icon"}},
    {{37, 37}, {"error.png", "success.png"}},
    {{40, 2}, {"commen_image_slide"}},
    {{40, 40}, {"accessory_img_coursewareLogo", "accessory_img_guidanceLearnLogo", "file_type_all", "file_type_audio",
                "file_type_excel", "file_type_image", "file_type_other", "file_type_pdf", "file_type_ppt", "file_type_txt",
                "file_type_video", "file_type_word", "notificationCenter_image_clubAvatar",
                "notificationCenter_image_colleague", "notificationCenter_image_mainbody",
                "notificationCenter_image_parents", "notificationCenter_image_sender", "notificationCenter_image_student",
                "video_v_default_icon", "workmanager_image_ alreadyencourage", "workmanager_image_ encourage"}},
    {{44, 44}, {"audio_vc_pause", "audio_vc_play"}},
    {{48, 48}, {"menu_role_header_default"}},
    {{50, 50}, {"cloudTeach_img_audio",
                "cloudTeach_img_checkHomework", "cloudTeach_img_course", "cloudTeach_img_fastCorrect", "cloudTeach_img_other",
                "cloudTeach_img_photo", "cloudTeach_img_ppt", "cloudTeach_img_video", "cloudTeach_img_word"}},
    {{52, 52}, {"cloudLearn_english_word_pause", "cloudLearn_english_word_play"}},
    {{60, 60}, {"login_image_background_email", "login_image_background_mail", "login_image_background_phone",
                "zarvo_app_default_icon", "zarvo_audio_default_icon", "zarvo_class_dy_gray", "zarvo_notication_default_gray",
                "zarvo_school_insignia_default", "zarvo_user_left_gray", "zarvo_work_not_gray"}},
    {{60, 80}, {"accessory_img_textbook"}},
    {{70, 70}, {"sendBlackboard_img_addPhoto", "sendHomework_img_addVoice", "sendHomework_img_addvideo"}},
    {{80, 80}, {"workmanager_image_photo", "workmanager_image_video", "workmanager_image_voice", "audio_record_complete", "audio_record_pause", "audio_record_prepare", "audio_record_start",
                "cloudLearn_english_word_record", "myInfo_about_zarvo_logo", "zarvo_default_university_big",
                "zarvo_elite_university_big", "zarvo_key_university_big", "zarvo_one_university_big",
                "zarvo_pass_university_big", "zarvo_three_university_big", "zarvo_two_university_big"}},
    {{50, 22}, {"cloudLearn_elite_about"}},
    {{92, 78}, {"login_image_background_backImage"}},
    {{100, 30}, {"changeCourse_btn_setMainCourseBG"}},
    {{100, 44}, {"image_btn_green"}},
    {{125, 80}, {"cloudLearn_english_word_complete", "cloudLearn_english_word_complete0", "cloudLearn_english_word_complete1",
                "cloudLearn_english_word_complete2"}},
    {{160, 90}, {"default_videoCover"}},
    {{280, 44}, {"myInfo_about_subView_button"}},
    {{290, 104}, {"cloudWork_img_raiseScoreCommit"}},
    {{300, 1}, {"cloudTeach_img_ imaginaryLine"}},
    {{320, 160}, {"menu_background_default"}},
    {{320, 480}, {"LaunchImage-700"}},
    {{320, 568}, {"LaunchImage-700-568h"}},
    {{345, 180}, {"video"}},
    {{375, 40}, {"notificationCenter_image_search"}},
    {{375, 64}, {"cloudTeach_img_navBar"}},
    {{375, 150}, {"cloudLearn_appStore_tip_image", "cloudLearn_school_grade_bg"}},
    {{375, 164}, {"notificationCenter_image_family"}},
    {{375, 200}, {"zarvo_elite_class_default"}},
    {{375, 667}, {"LaunchImage-800-667h", "login_image_background"}},
    {{414, 736}, {"LaunchImage-800-Portrait-736h"}},
};

// Returns true at the first pixel whose alpha is above zero, scanning row by row. A fully
// transparent image, or one of size 0×0, gives false after visiting every pixel.
bool somethingDrawn(const QImage& img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 0)
                return true;
    return false;
}

// For each listed name: the name resolves, the size in points matches, the pixels are twice the
// points (success.png at 37×37 points gives 74×74 pixels), and something visible is drawn.
TEST(ZVImageAssets, EveryNameGivesItsDrawingAtItsSize)
{
    QStringList all;
    for (const SizeGroup& g : kImages)
        for (const char* n : g.names) {
            const QString name = QString::fromUtf8(n);
            all.append(name);
            EXPECT_TRUE(Image::hasNamed(name)) << n;
            const Image img = Image::named(name);
            EXPECT_EQ(img.size(), g.points) << n;
            // int() truncates, but every listed size is whole, so the doubled size is exact. For
            // example, 12×21 points becomes 24×42 pixels.
            EXPECT_EQ(img.qimage().size(), QSize(int(g.points.width * 2), int(g.points.height * 2))) << n;
            EXPECT_TRUE(somethingDrawn(img.qimage())) << n;
        }
    // Comparing with the sorted list holds only if names() gives the same names in the same order.
    // A name listed in two groups appears twice in all and makes the comparison fail.
    all.sort();
    // No file without its name above, and none missing.
    EXPECT_EQ(ZVImageAssets::names(), all);
}

TEST(ZVImageAssets, NamesAsTheScreensWriteThemResolve)
{
    // With and without ".png", with a density mark, with a blank inside, and the frames of
    // animations built with a number.
    const QList<QPair<QString, Size>> cases = {
        {QStringLiteral("success"), {37, 37}},
        {QStringLiteral("error.png"), {37, 37}},
        {QStringLiteral("navigationbar_back.png"), {12, 21}},
        {QStringLiteral("navigationbar_back@2x.png"), {12, 21}},
        {QStringLiteral("workmanager_image_ encourage"), {40, 40}},
        {QStringLiteral("cloudLearn_english_type_download3"), {20, 20}},
        {QStringLiteral("cloudLearn_english_word_complete2"), {125, 80}},
        {QStringLiteral("LaunchImage-700-568h"), {320, 568}},
    };
    for (const auto& [name, size] : cases) {
        EXPECT_TRUE(Image::hasNamed(name)) << qPrintable(name);
        EXPECT_EQ(Image::named(name).size(), size) << qPrintable(name);
    }
    // Both spellings give the same image, not just one of equal size.
    EXPECT_EQ(Image::named(QStringLiteral("success")), Image::named(QStringLiteral("success.png")));
}

TEST(ZVImageAssets, FileNamesEscapeEveryOtherByte)
{
    // Blanks become %20, '/' becomes %2F and '%' becomes %25, while letters, digits, '_', '-' and
    // '.' stay as written. A non-ASCII character becomes its UTF-8 bytes, each escaped, and ".svg"
    // is always appended, even after ".png".
    const QList<QPair<QString, QString>> cases = {
        {QStringLiteral("navigationbar_back"), QStringLiteral("navigationbar_back.svg")},
        {QStringLiteral("cloudTeach_img_ imaginaryLine"), QStringLiteral("cloudTeach_img_%20imaginaryLine.svg")},
        {QStringLiteral("send Blackboard_btn_delete"), QStringLiteral("send%20Blackboard_btn_delete.svg")},
        {QStringLiteral("notificationCenter_image_delete-1"), QStringLiteral("notificationCenter_image_delete-1.svg")},
        {QStringLiteral("success.png"), QStringLiteral("success.png.svg")},
        {QStringLiteral("a/b%c"), QStringLiteral("a%2Fb%25c.svg")},
        {QStringLiteral("云"), QStringLiteral("%E4%BA%91.svg")},
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(ZVImageAssets::fileName(name), file) << qPrintable(name);
    // Checks every real name, not only the cases above: no file name made from it keeps a blank.
    for (const QString& name : ZVImageAssets::names())
        EXPECT_FALSE(ZVImageAssets::fileName(name).contains(QLatin1Char(' '))) << qPrintable(name);
}

TEST(ZVImageAssets, AnUnknownNameHasNoImage)
{
    // ZVImageAssets::image() gives a null image for a name that has no file.
    EXPECT_TRUE(ZVImageAssets::image(QStringLiteral("no_such_image")).isNull());
    EXPECT_TRUE(ZVImageAssets::image(QStringLiteral("success")).isNull());   // only the exact name; the platform tries variants
    // The platform lookup also reports the unknown name as missing rather than falling back to
    // some other image.
    EXPECT_FALSE(Image::hasNamed(QStringLiteral("no_such_image")));
}

// Lays out every small image with its name, forty to a page, and takes one screenshot per page,
// then a page for a launch image.
TEST(ZVImageAssets, ContactSheetOfEveryDrawing)
{
    zvtest::ScreenHarness h({375, 667});
    auto* vc = new ViewController();
    h.open(vc);
    vc->view()->setBackgroundColor(QColor(0xE8, 0xE8, 0xE8));
    // page counts the screenshots taken and names each one; i counts the tiles on the current
    // page.
    int page = 0;
    int i = 0;
    // Takes the page's screenshot, then removes every tile and label and starts the tile count
    // again at zero.
    const auto shoot = [&] {
        h.screenshot(QStringLiteral("assets_images_%1").arg(page++));
        for (View* v : vc->view()->subviews())
            v->removeFromSuperview();
        i = 0;
    };
    for (const QString& n : ZVImageAssets::names()) {
        const Image img = Image::named(n);
        // Images wider or taller than 130 points get no tile; one launch image is shown full size
        // at the end instead.
        if (img.size().width > 130 || img.size().height > 130)
            continue;   // backgrounds and launch images fill a page of their own below
        // Five columns 74 points apart and rows 80 points apart. Tile 7 sits at x = 5 + 2·74 = 153
        // and y = 5 + 1·80 = 85, and tile 39, the last of a page, sits at y = 565 with its label
        // ending at 639, inside the 667-point page.
        const double x = 5 + (i % 5) * 74, y = 5 + (i / 5) * 80;
        auto* iv = new ImageView(Rect{x, y, 70, 58});
        // Center keeps each image at its own size, so the sheet shows it as drawn, not stretched
        // to the tile.
        iv->setContentMode(ContentMode::Center);
        iv->setImage(img);
        iv->setBackgroundColor(QColor(0xC8, 0xC8, 0xC8));   // white icons show too
        auto* l = new Label(Rect{x, y + 58, 70, 16});
        l->setFont(Font::systemFont(7));
        l->setTextAlignment(TextAlignment::Center);
        l->setText(n);
        vc->view()->addSubview(iv);
        vc->view()->addSubview(l);
        // Forty tiles is eight full rows; the page is shot and cleared as soon as it fills.
        if (++i == 40)
            shoot();
    }
    // Shoots a last page that is only partly filled; nothing is shot when the count ended exactly
    // on a full page.
    if (i)
        shoot();
    auto* launch = new ImageView(Rect{0, 0, 375, 667});
    launch->setImage(Image::named(QStringLiteral("LaunchImage-800-667h")));
    vc->view()->addSubview(launch);
    h.screenshot(QStringLiteral("assets_images_launch"));
    // Four or more screenshots mean at least 121 images of 130 points or less: three full pages
    // and a fourth, at least partly filled.
    EXPECT_GE(page, 4);
}

// The full-screen pictures are drawn on a thread of the pool, the small ones here: both give
// exactly what drawing the file straight onto a transparent picture gives.
TEST(ZVImageAssets, LargeAndSmallPicturesGiveTheirFilesDrawing)
{
    // Three full-screen or large pictures and one small icon, so both drawing paths are compared.
    for (const char* n : {"login_image_background", "LaunchImage-800-667h", "login_image_background_backImage", "success.png"}) {
        SCOPED_TRACE(n);
        const QString name = QString::fromUtf8(n);
        // The file is read straight from the resource folder under its escaped name, without going
        // through the image lookup.
        QSvgRenderer svg(QStringLiteral(":/zarvo/images/") + ZVImageAssets::fileName(name));
        ASSERT_TRUE(svg.isValid());
        // The expected pixel size is the drawing's view box times the named-image scale, rounded
        // by toSize().
        const QSize size = (svg.viewBoxF().size() * Image::namedScale).toSize();
        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        // A newly made QImage holds undefined pixels, so it is cleared to transparent before
        // drawing.
        expected.fill(Qt::transparent);
        {
            // The painter is closed at the end of this block, so the drawing is finished before
            // the images are compared.
            QPainter p(&expected);
            svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
        }
        const QImage drawn = ZVImageAssets::image(name);
        ASSERT_EQ(drawn.size(), size);
        // QImage equality compares every pixel, so any difference in scale, placement or smoothing
        // fails this.
        EXPECT_TRUE(drawn == expected);
    }
}

} // namespace

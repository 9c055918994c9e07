/*
 * Draws every named image of the program in code instead of loading files. A table maps each name
 * to a Spec: its size in points, a glyph kind, a line colour, an optional backing disc or tile,
 * and optional text. render() paints one Spec at ImageCatalog::scale pixels per point, with the
 * backing first and the glyph from drawGlyph() over it. ImageCatalog::image() first maps the
 * requested name onto a table key with normalized(), so ".png", ".jpg" and "@2x"/"@3x" variants
 * resolve, then renders it once and caches the bitmap under the name as asked. Names with no entry
 * get a neutral placeholder.
 */
#include "ImageCatalog.h"

#include <QHash>
#include <QLinearGradient>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace ui {

namespace {

// Palette shared by the table and by drawGlyph. Colours are compared by value: the Logo glyph
// checks c == kWhite to pick the colour of its letter.
const QColor kOrange(0xFC, 0x6C, 0x26);
const QColor kOrangeLight(0xFF, 0x9A, 0x5C);
const QColor kGray(0xBF, 0xBF, 0xBF);
const QColor kMid(0x99, 0x99, 0x99);
const QColor kDark(0x66, 0x66, 0x66);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kGreen(0x19, 0xCA, 0x21);
const QColor kBlue(0x3D, 0x61, 0x93);
const QColor kRed(0xEA, 0x4F, 0x4F);

// Glyph kinds, each drawn by one case of drawGlyph's switch. Several kinds share a case and differ
// only in a test on s.glyph inside it, such as Check, CheckboxOn and RadioOn, or Plus and Minus.
enum class G {
    Back, Forward, Menu, Bell, Check, Cross, Plus, Minus, Play, Pause, Stop, Mic, Camera, Video, Photo, Doc, Star,
    Clock, Person, People, Down, Search, Trash, More, Close, Oval, Dot, Book, Cloud, Gear, Share, Info, Lock, Mail,
    Phone, Speaker, Chat, Upload, Download, Medal, Pencil, Folder, Home, Grid, Logo, Bar, Pill, Wave, Record,
    Heart, Send, Failure, Dashed, Gradient, Launch, Tile, Checkbox, CheckboxOn, RadioOn, Radio, Board, Slide
};

// One table entry. w and h are in points; render() multiplies them by the catalog scale. The
// default back has alpha 0, and an entry written with {} gets an invalid QColor. render(), Star
// and Book treat both as "no backing", because they test isValid() and alpha() together. What text
// means depends on the glyph: a label for Doc, a character for Medal, and a frame number (read
// with toInt) for Download and Wave.
struct Spec {
    double w, h;
    G glyph;
    QColor color;
    QColor back = QColor(0, 0, 0, 0);   // a disc or tile behind the glyph
    QString text = {};                  // a label drawn by the glyph (documents, medals)
};

// Builds the whole name-to-Spec table. Keys must match the requested names exactly, including
// inner spaces such as "cloudTeach_img_ imaginaryLine". normalized() only strips suffixes, so a
// name that differs in any other way finds no entry. QHash::insert replaces on a repeated key, so
// a later add of the same name would win.
QHash<QString, Spec> buildTable()
{
    QHash<QString, Spec> t;
    // add captures t by reference and converts each UTF-8 literal name to a QString before
    // inserting.
    const auto add = [&](const char* name, Spec s) { t.insert(QString::fromUtf8(name), s); };
    // Bars and navigation
    add("navigationbar_back", {12, 21, G::Back, kWhite});
    add("navigationbar_back_deepgray", {12, 21, G::Back, QColor(0x44, 0x44, 0x44)});
    add("cloudTeach_button_menu", {22, 22, G::Menu, kWhite});
    add("cloudTeach_butotn_massageNotice", {22, 22, G::Bell, kWhite});
    add("cloudTeach_button_class", {22, 22, G::People, kWhite});
    add("cloudTeach_img_navBar", {375, 64, G::Gradient, kOrange});
    // A 40×2 strip; the Slide glyph fills its whole rectangle with the colour.
    add("commen_image_slide", {40, 2, G::Slide, kOrange});
    // A 300×1 dashed rule: the Dashed glyph uses the rectangle's height as its pen width.
    add("cloudTeach_img_ imaginaryLine", {300, 1, G::Dashed, kGray});
    // Sign-in
    add("login_image_background", {375, 667, G::Gradient, kOrange});
    add("login_image_background_backImage", {92, 78, G::Logo, kWhite});
    add("login_image_background_back", {12, 21, G::Back, kWhite});
    add("login_image_background_email", {60, 60, G::Mail, kWhite, kOrangeLight});
    add("login_image_background_mail", {60, 60, G::Mail, kWhite, kOrangeLight});
    add("login_image_background_phone", {60, 60, G::Phone, kWhite, kOrangeLight});
    // The four launch names are first added with a size of 0×0 and sized in the lines below. If
    // one were left at 0×0, render() would still make a 1×1 pixel image, because it clamps each
    // side to at least one pixel.
    for (const char* n : {"LaunchImage-700", "LaunchImage-700-568h", "LaunchImage-800-667h", "LaunchImage-800-Portrait-736h"})
        add(n, {0, 0, G::Launch, kOrange});
    // operator[] returns a reference to the entry the loop just inserted, so these assignments
    // change the stored Spec in place. They do not add new keys.
    t[QStringLiteral("LaunchImage-700")].w = 320, t[QStringLiteral("LaunchImage-700")].h = 480;
    t[QStringLiteral("LaunchImage-700-568h")].w = 320, t[QStringLiteral("LaunchImage-700-568h")].h = 568;
    t[QStringLiteral("LaunchImage-800-667h")].w = 375, t[QStringLiteral("LaunchImage-800-667h")].h = 667;
    t[QStringLiteral("LaunchImage-800-Portrait-736h")].w = 414, t[QStringLiteral("LaunchImage-800-Portrait-736h")].h = 736;
    // Side menu
    add("menu_background_default", {320, 160, G::Gradient, kOrange});
    // A person on a gray backing. Its width of 48 is within the w <= 48 test in render(), so the
    // backing is drawn as a disc.
    add("menu_role_header_default", {48, 48, G::Person, kWhite, kGray});
    add("menu_left_index_icon", {9, 9, G::Dot, kOrange});
    add("menu_cloud_homework_icon", {25, 25, G::Doc, kOrange});
    add("menu_cloud_learn_icon", {25, 25, G::Book, kOrange});
    add("menu_cloud_teach_icon", {25, 25, G::Cloud, kOrange});
    add("menu_homework_manager_icon", {25, 25, G::Board, kOrange});
    add("menu_personal_information_icon", {25, 25, G::Person, kOrange});
    add("menu_upload_gray_icon", {25, 25, G::Upload, kMid});
    add("menu_chat_gray_icon", {25, 25, G::Chat, kMid});
    // Empty states and defaults
    add("zarvo_notication_default_gray", {60, 60, G::Bell, kGray});
    add("zarvo_user_left_gray", {60, 60, G::Person, kGray});
    add("zarvo_class_dy_gray", {60, 60, G::Board, kGray});
    add("zarvo_work_not_gray", {60, 60, G::Doc, kGray});
    add("zarvo_app_default_icon", {60, 60, G::Grid, kWhite, kOrange});
    add("zarvo_audio_default_icon", {60, 60, G::Speaker, kWhite, kOrange});
    add("zarvo_check_green", {20, 20, G::Check, kWhite, kGreen});
    add("zarvo_elite_class_default", {120, 90, G::Photo, kGray, QColor(0xF2, 0xF2, 0xF2)});
    add("zarvo_school_insignia_default", {60, 60, G::Medal, kWhite, kOrange, QStringLiteral("校")});
    // Each pair holds a name part and the character the badge shows. The loop adds a 30-point and
    // an 80-point medal for every pair, 14 entries in all.
    const char* grades[][2] = {{"default", "学"}, {"pass", "及"}, {"three", "三"}, {"two", "二"},
                               {"one", "一"},     {"key", "重"},  {"elite", "名"}};
    for (auto& g : grades) {
        // qPrintable points into a temporary QByteArray. add() turns it into a QString within the
        // same statement, before that temporary is destroyed.
        add(qPrintable(QStringLiteral("zarvo_%1_university_small").arg(QLatin1String(g[0]))),
            {30, 30, G::Medal, kWhite, kOrange, QString::fromUtf8(g[1])});
        add(qPrintable(QStringLiteral("zarvo_%1_university_big").arg(QLatin1String(g[0]))),
            {80, 80, G::Medal, kWhite, kOrange, QString::fromUtf8(g[1])});
    }
    // HUD
    add("success.png", {37, 37, G::Check, kWhite});
    add("error.png", {37, 37, G::Cross, kWhite});
    // Files
    add("file_type_all", {40, 40, G::Grid, kWhite, kOrange});
    // The {} backing is an invalid colour, so no disc is drawn. With text set, the Doc glyph draws
    // a filled page in the line colour and writes the label in white on it.
    add("file_type_audio", {40, 40, G::Doc, QColor(0x8E, 0x5B, 0xD8), {}, QStringLiteral("♪")});
    add("file_type_excel", {40, 40, G::Doc, QColor(0x21, 0x9E, 0x5B), {}, QStringLiteral("X")});
    add("file_type_image", {40, 40, G::Doc, QColor(0x2E, 0x9C, 0xDB), {}, QStringLiteral("图")});
    add("file_type_other", {40, 40, G::Doc, kMid, {}, QStringLiteral("?")});
    add("file_type_pdf", {40, 40, G::Doc, QColor(0xD9, 0x3A, 0x3A), {}, QStringLiteral("PDF")});
    add("file_type_ppt", {40, 40, G::Doc, kOrange, {}, QStringLiteral("P")});
    add("file_type_txt", {40, 40, G::Doc, kDark, {}, QStringLiteral("TXT")});
    add("file_type_video", {40, 40, G::Doc, QColor(0x3D, 0x61, 0x93), {}, QStringLiteral("▶")});
    add("file_type_word", {40, 40, G::Doc, QColor(0x2B, 0x57, 0x9A), {}, QStringLiteral("W")});
    // Media
    add("audio_record_prepare", {80, 80, G::Mic, kWhite, kOrange});
    add("audio_record_start", {80, 80, G::Record, kWhite, kOrange});
    add("audio_record_pause", {80, 80, G::Pause, kWhite, kOrange});
    add("audio_record_complete", {80, 80, G::Check, kWhite, kGreen});
    // A 120-point mic on a pale backing. Mic is in the disc list, and the backing's lightness
    // (about 237) is above 200, so render() also draws the dashed "add" outline.
    add("audio_record_topImage", {120, 120, G::Mic, kOrange, QColor(0xFF, 0xE8, 0xDC)});
    add("audio_vc_play", {44, 44, G::Play, kWhite, kOrange});
    add("audio_vc_pause", {44, 44, G::Pause, kWhite, kOrange});
    add("audio_vc_animal_effect", {20, 20, G::Speaker, kOrange});
    add("btn_audioPlay", {30, 30, G::Play, kWhite, kOrange});
    add("btn_audioStop", {30, 30, G::Stop, kWhite, kOrange});
    add("button_close", {30, 30, G::Close, kMid});
    add("default_videoCover", {160, 90, G::Video, kWhite, QColor(0x33, 0x33, 0x33)});
    // The backing's alpha of 120 gives a half-transparent dark disc, so the picture under it stays
    // visible.
    add("video_v_default_icon", {40, 40, G::Play, kWhite, QColor(0, 0, 0, 120)});
    // Homework
    add("check_down", {20, 20, G::CheckboxOn, kOrange});
    add("check_up", {20, 20, G::Checkbox, kGray});
    add("childHomework_image_star", {15, 15, G::Star, kOrange});
    add("childHomework_image_grayStar", {15, 15, G::Star, kGray});
    add("childHomework_image_time", {12, 12, G::Clock, kMid});
    add("workDetail_1", {14, 14, G::Clock, kMid});
    add("workDetail_2", {14, 14, G::Doc, kMid});
    add("workDetail_3", {14, 14, G::People, kMid});
    add("workDetail_4", {14, 14, G::Book, kMid});
    add("workManager_image_tips", {14, 14, G::Info, kOrange});
    add("workmanager_image_comment", {16, 16, G::Chat, kMid});
    // 12×7 arrows. The Down glyph sets its pen from the height, 7 / 4 = 1.75, instead of from the
    // shorter side used by most glyphs.
    add("workmanager_image_down", {12, 7, G::Down, kMid});
    add("workmanager_image_orangeOval", {10, 10, G::Dot, kOrange});
    add("workmanager_image_oval", {10, 10, G::Oval, kGray});
    add("workmanager_image_photo", {16, 16, G::Photo, kMid});
    add("workmanager_image_video", {16, 16, G::Video, kMid});
    add("workmanager_image_voice", {16, 16, G::Mic, kMid});
    add("workmanager_image_ encourage", {40, 40, G::Heart, kGray});
    add("workmanager_image_ alreadyencourage", {40, 40, G::Heart, kOrange});
    add("accessory_btn_selectLogo", {20, 20, G::Radio, kGray});
    add("accessory_btn_selected", {20, 20, G::RadioOn, kOrange});
    add("accessory_img_coursewareLogo", {40, 40, G::Board, kWhite, kOrange});
    add("accessory_img_guidanceLearnLogo", {40, 40, G::Book, kWhite, kOrange});
    // 60×80 is elongated (80 > 60 × 1.3 = 78), so render() gives it a rounded rectangle. The Book
    // glyph then uses its inset rectangle for the narrow, backed case.
    add("accessory_img_textbook", {60, 80, G::Book, kWhite, QColor(0x54, 0x77, 0xA7)});
    // The Pill glyph needs no backing: it fills the whole rectangle as a rounded bar itself.
    add("changeCourse_btn_setMainCourseBG", {100, 30, G::Pill, kOrange});
    add("editCourse_btn_topDelete", {20, 20, G::Minus, kWhite, kRed});
    add("image_btn_green", {100, 44, G::Pill, kGreen});
    add("cloudWork_img_raiseScoreCommit", {300, 44, G::Pill, kOrange});
    // Pale 70-point add tiles. At 70 points the backing is a rounded square, not a disc. The
    // lightness of F7F7F7 (247) is above 200, so Plus, Mic and Video tiles get the dashed outline.
    add("sendBlackboard_img_addPhoto", {70, 70, G::Plus, kGray, QColor(0xF7, 0xF7, 0xF7)});
    add("send Blackboard_btn_delete", {20, 20, G::Cross, kWhite, QColor(0, 0, 0, 150)});
    add("sendGuidanceLearn_img_write", {20, 20, G::Pencil, kOrange});
    add("sendHomework_btn_downArrow", {12, 7, G::Down, kMid});
    add("sendHomework_img_addVoice", {70, 70, G::Mic, kGray, QColor(0xF7, 0xF7, 0xF7)});
    add("sendHomework_img_addvideo", {70, 70, G::Video, kGray, QColor(0xF7, 0xF7, 0xF7)});
    // Cloud teaching tiles
    add("cloudTeach_img_audio", {50, 50, G::Speaker, kWhite, QColor(0x8E, 0x5B, 0xD8)});
    add("cloudTeach_img_checkHomework", {50, 50, G::Check, kWhite, kGreen});
    add("cloudTeach_img_course", {50, 50, G::Book, kWhite, QColor(0x2E, 0x9C, 0xDB)});
    add("cloudTeach_img_fastCorrect", {50, 50, G::Pencil, kWhite, kOrange});
    add("cloudTeach_img_other", {50, 50, G::More, kWhite, kMid});
    add("cloudTeach_img_photo", {50, 50, G::Photo, kWhite, QColor(0x21, 0x9E, 0x5B)});
    add("cloudTeach_img_ppt", {50, 50, G::Board, kWhite, kOrange});
    add("cloudTeach_img_video", {50, 50, G::Video, kWhite, kBlue});
    add("cloudTeach_img_word", {50, 50, G::Doc, kWhite, QColor(0x2B, 0x57, 0x9A), QStringLiteral("W")});
    // Learning
    add("cloudLearn_appStore_tip_image", {200, 150, G::Grid, kGray, QColor(0xF7, 0xF7, 0xF7)});
    add("cloudLearn_class_hour", {14, 14, G::Clock, kMid});
    add("cloudLearn_elite_about", {20, 20, G::Info, kOrange});
    add("cloudLearn_english_type_download", {20, 20, G::Download, kMid});
    // Frames "1" to "4" of a download animation. The Download glyph draws a bar under the tray,
    // text / 4 of its width long; for example "2" draws half the width. The plain entry above has
    // empty text and no bar.
    for (int i = 1; i <= 4; ++i)
        add(qPrintable(QStringLiteral("cloudLearn_english_type_download%1").arg(i)), {20, 20, G::Download, kMid, {}, QString::number(i)});
    add("cloudLearn_english_type_go", {20, 20, G::Forward, kOrange});
    add("cloudLearn_english_word_complete", {125, 80, G::Wave, kOrange});
    // Frames "0" to "2" shift the level-meter bars by one position each. The plain entry's empty
    // text reads as 0 through toInt(), so it draws the same bars as frame 0.
    for (int i = 0; i <= 2; ++i)
        add(qPrintable(QStringLiteral("cloudLearn_english_word_complete%1").arg(i)), {125, 80, G::Wave, kOrange, {}, QString::number(i)});
    add("cloudLearn_english_word_horn", {20, 20, G::Speaker, kOrange});
    add("cloudLearn_english_word_pause", {52, 52, G::Pause, kWhite, kOrange});
    add("cloudLearn_english_word_play", {52, 52, G::Play, kWhite, kOrange});
    add("cloudLearn_english_word_record", {80, 80, G::Mic, kWhite, kOrange});
    add("cloudLearn_home_english_icon", {50, 50, G::Chat, kWhite, QColor(0x2E, 0x9C, 0xDB)});
    add("cloudLearn_home_improveScore_icon", {50, 50, G::Star, kWhite, kOrange});
    add("cloudLearn_home_reroom_icon", {50, 50, G::Board, kWhite, kGreen});
    add("cloudLearn_home_room_icon", {50, 50, G::Home, kWhite, QColor(0x8E, 0x5B, 0xD8)});
    add("cloudLearn_home_store_icon", {50, 50, G::Grid, kWhite, kBlue});
    add("cloudLearn_school_grade_bg", {375, 150, G::Gradient, kOrange});
    // My info
    add("myInfo_about_subView_button", {280, 44, G::Pill, kOrange});
    // An 80×80 logo in orange. Since the colour is not kWhite, the Logo glyph writes its letter in
    // white.
    add("myInfo_about_zarvo_logo", {80, 80, G::Logo, kOrange});
    add("myInfo_account_email_icon", {22, 22, G::Mail, kOrange});
    add("myInfo_account_safe_icon", {22, 22, G::Lock, kOrange});
    add("myInfo_arrow_white", {8, 13, G::Forward, kWhite});
    add("myInfo_system_about_icon", {22, 22, G::Info, kOrange});
    add("myInfo_system_setting_icon", {22, 22, G::Gear, kOrange});
    add("myInfo_system_share_icon", {22, 22, G::Share, kOrange});
    add("myInfo_system_version_icon", {22, 22, G::Upload, kOrange});
    add("myInfo_teach_manage_icon", {22, 22, G::Board, kOrange});
    // Notifications
    add("notificationCenter_image_addAccessory", {24, 24, G::Plus, kMid});
    add("notificationCenter_image_arrowsYes", {12, 7, G::Down, kOrange});
    add("notificationCenter_image_close", {20, 20, G::Close, kMid});
    add("notificationCenter_image_clubAvatar", {40, 40, G::People, kWhite, kOrange});
    add("notificationCenter_image_colleague", {40, 40, G::People, kWhite, kBlue});
    add("notificationCenter_image_colleague_arrows", {8, 13, G::Forward, kMid});
    add("notificationCenter_image_delete", {20, 20, G::Trash, kMid});
    // The same trash glyph as the entry above, in red instead of mid-gray.
    add("notificationCenter_image_delete-1", {20, 20, G::Trash, kRed});
    add("notificationCenter_image_family", {40, 40, G::Home, kWhite, kGreen});
    add("notificationCenter_image_mainbody", {40, 40, G::Doc, kWhite, kOrange});
    add("notificationCenter_image_more", {20, 20, G::More, kMid});
    add("notificationCenter_image_parents", {40, 40, G::People, kWhite, QColor(0x8E, 0x5B, 0xD8)});
    add("notificationCenter_image_search", {16, 16, G::Search, kMid});
    // The Failure glyph is an exclamation mark. Its 16-point size is within w <= 48, and Failure
    // is in the disc list, so the red backing is a disc.
    add("notificationCenter_image_senFailure", {16, 16, G::Failure, kWhite, kRed});
    add("notificationCenter_image_sendSuccess", {16, 16, G::Check, kWhite, kGreen});
    add("notificationCenter_image_sender", {40, 40, G::Send, kWhite, kOrange});
    add("notificationCenter_image_student", {40, 40, G::Person, kWhite, QColor(0x2E, 0x9C, 0xDB)});
    add("notificationCenter_image_sure", {20, 20, G::Check, kOrange});
    // The key includes a space after the last underscore and is matched as written.
    add("notificationCenter_image_ accessory", {20, 20, G::Folder, kMid});
    return t;
}

// A function-local static, so the table is built only on first use. C++ makes that first
// initialisation run once even when several threads call this at the same time.
const QHash<QString, Spec>& table()
{
    static const QHash<QString, Spec> t = buildTable();
    return t;
}

QString normalized(const QString& name)
{
    if (table().contains(name))
        return name;
    // "name.png" and "name@2x.png" name the same image.
    QString n = name;
    // chop(4) fits both suffixes because ".png" and ".jpg" are each four characters long.
    for (const char* suffix : {".png", ".jpg"})
        if (n.endsWith(QLatin1String(suffix)))
            n.chop(4);
    if (n.endsWith(QLatin1String("@2x")) || n.endsWith(QLatin1String("@3x")))
        n.chop(3);
    if (table().contains(n))
        return n;
    if (table().contains(n + QStringLiteral(".png")))
        return n + QStringLiteral(".png");
    return {};
}

// Builds a five-pointed star as ten points. They alternate between the outer radius R and an inner
// radius of 0.45R and are 36° apart, starting straight up at angle -π/2. For a 10-point square, R
// is 5 and the inner radius 2.25, so the first point lies 5 above the centre.
QPainterPath star(const QRectF& r)
{
    QPainterPath p;
    const QPointF c = r.center();
    const double R = std::min(r.width(), r.height()) / 2, ri = R * 0.45;
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rr = i % 2 ? ri : R;
        const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        // The first point starts the subpath; the rest connect to it, and closeSubpath closes the
        // outline back to the start.
        i ? p.lineTo(pt) : p.moveTo(pt);
    }
    p.closeSubpath();
    return p;
}

// Writes text centred in r. The font family list gives a fallback when the first family is
// missing. The pixel size is truncated to an integer and kept at least 1: a size of 12.6 becomes
// 12 pixels, and 0.4 becomes 1.
void drawText(QPainter& p, const QRectF& r, const QString& text, const QColor& c, double size, bool bold = true)
{
    QFont f;
    f.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(std::max(1, int(size)));
    f.setBold(bold);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, text);
}

// Draws a glyph into r (points) with the line colour c.
void drawGlyph(QPainter& p, const Spec& s, QRectF r)
{
    const QColor c = s.color;
    const double m = std::min(r.width(), r.height());
    const double lw = std::max(1.0, m / 12);
    QPen pen(c, lw, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QPointF ctr = r.center();
    const auto square = [&](double k) {
        const double side = m * k;
        return QRectF(ctr.x() - side / 2, ctr.y() - side / 2, side, side);
    };
    switch (s.glyph) {
    case G::Back:
        // Back sets its stroke from the width, not from m: a 12-wide chevron gets 12 / 5 = 2.4.
        p.setPen(QPen(c, std::max(1.5, r.width() / 5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(r.right() - r.width() * 0.2, r.top() + r.height() * 0.1), QPointF(r.left() + r.width() * 0.2, ctr.y()),
                                  QPointF(r.right() - r.width() * 0.2, r.bottom() - r.height() * 0.1)}));
        break;
    case G::Forward:
        p.setPen(QPen(c, std::max(1.5, std::min(r.width(), r.height()) / 6), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // A narrow rectangle (width below 0.8 × height) gets a bare chevron, as for the 8×13
        // arrows (8 < 10.4). A square one such as 20×20 gets an arrow with a shaft.
        if (r.width() < r.height() * 0.8) {
            p.drawPolyline(QPolygonF({QPointF(r.left() + r.width() * 0.2, r.top() + r.height() * 0.1), QPointF(r.right() - r.width() * 0.2, ctr.y()),
                                      QPointF(r.left() + r.width() * 0.2, r.bottom() - r.height() * 0.1)}));
        } else {
            const QRectF q = square(0.6);
            p.drawLine(QPointF(q.left(), ctr.y()), QPointF(q.right(), ctr.y()));
            p.drawPolyline(QPolygonF({QPointF(ctr.x(), q.top()), QPointF(q.right(), ctr.y()), QPointF(ctr.x(), q.bottom())}));
        }
        break;
    case G::Menu: {
        const QRectF q = square(0.75);
        for (int i = 0; i < 3; ++i) {
            // Three bars, at 15%, 50% and 85% of the inner square's height.
            const double y = q.top() + q.height() * (0.15 + 0.35 * i);
            p.drawLine(QPointF(q.left(), y), QPointF(q.right(), y));
        }
        break;
    }
    case G::Bell: {
        const QRectF q = square(0.7);
        QPainterPath b;
        b.moveTo(q.left(), q.bottom() - q.height() * 0.2);
        b.quadTo(q.left() + q.width() * 0.15, q.bottom() - q.height() * 0.3, q.left() + q.width() * 0.15, q.top() + q.height() * 0.45);
        b.cubicTo(q.left() + q.width() * 0.15, q.top(), q.right() - q.width() * 0.15, q.top(), q.right() - q.width() * 0.15,
                  q.top() + q.height() * 0.45);
        b.quadTo(q.right() - q.width() * 0.15, q.bottom() - q.height() * 0.3, q.right(), q.bottom() - q.height() * 0.2);
        b.closeSubpath();
        p.drawPath(b);
        // Arc angles are in sixteenths of a degree: a start of 180° and a span of 180° draw the
        // lower half of the ellipse, which forms the clapper under the bell.
        p.drawArc(QRectF(ctr.x() - q.width() * 0.12, q.bottom() - q.height() * 0.25, q.width() * 0.24, q.height() * 0.22), 180 * 16, 180 * 16);
        break;
    }
    case G::Check:
    case G::CheckboxOn:
    case G::RadioOn: {
        // The checked box and radio fill their shape in the line colour and stroke the tick in
        // white, 1.3 times the default width. A bare Check strokes the tick in its own colour at m
        // / 9, and at least 1.5.
        if (s.glyph == G::CheckboxOn) {
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawRoundedRect(square(0.9), m * 0.15, m * 0.15);
            p.setPen(QPen(kWhite, lw * 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        } else if (s.glyph == G::RadioOn) {
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(square(0.9));
            p.setPen(QPen(kWhite, lw * 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        } else {
            p.setPen(QPen(c, std::max(1.5, m / 9), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
        const QRectF q = square(0.6);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(q.left(), q.top() + q.height() * 0.55), QPointF(q.left() + q.width() * 0.38, q.bottom() - q.height() * 0.1),
                                  QPointF(q.right(), q.top() + q.height() * 0.1)}));
        break;
    }
    case G::Cross:
    case G::Failure: {
        p.setPen(QPen(c, std::max(1.5, m / 9), Qt::SolidLine, Qt::RoundCap));
        const QRectF q = square(0.5);
        // Failure draws an exclamation mark: a stroke above a round-capped point. The break inside
        // the if skips the two lines of the cross.
        if (s.glyph == G::Failure) {
            p.drawLine(QPointF(ctr.x(), q.top()), QPointF(ctr.x(), ctr.y() + q.height() * 0.15));
            p.drawPoint(QPointF(ctr.x(), q.bottom()));
            break;
        }
        p.drawLine(q.topLeft(), q.bottomRight());
        p.drawLine(q.topRight(), q.bottomLeft());
        break;
    }
    case G::Close: {
        // The outline circle and the small cross both use the default pen set at the top.
        p.drawEllipse(square(0.85));
        const QRectF q = square(0.36);
        p.drawLine(q.topLeft(), q.bottomRight());
        p.drawLine(q.topRight(), q.bottomLeft());
        break;
    }
    case G::Plus:
    case G::Minus: {
        const QRectF q = square(0.45);
        // A thinner stroke than the cross: m / 14, but at least 1.5.
        p.setPen(QPen(c, std::max(1.5, m / 14), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(q.left(), ctr.y()), QPointF(q.right(), ctr.y()));
        if (s.glyph == G::Plus)
            p.drawLine(QPointF(ctr.x(), q.top()), QPointF(ctr.x(), q.bottom()));
        break;
    }
    case G::Play: {
        const QRectF q = square(0.45);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // The triangle starts 15% in from the left of its square, so the filled shape sits nearer
        // the visual centre of a disc.
        p.drawPolygon(QPolygonF({QPointF(q.left() + q.width() * 0.15, q.top()), QPointF(q.right(), ctr.y()), QPointF(q.left() + q.width() * 0.15, q.bottom())}));
        break;
    }
    case G::Pause: {
        const QRectF q = square(0.4);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // Two bars, each 32% of the square's width, at its left and right edges.
        p.drawRect(QRectF(q.left(), q.top(), q.width() * 0.32, q.height()));
        p.drawRect(QRectF(q.right() - q.width() * 0.32, q.top(), q.width() * 0.32, q.height()));
        break;
    }
    case G::Stop:
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(square(0.36), m * 0.04, m * 0.04);
        break;
    case G::Record:
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(square(0.36));
        break;
    case G::Mic: {
        const QRectF q = square(0.6);
        const QRectF body(ctr.x() - q.width() * 0.18, q.top(), q.width() * 0.36, q.height() * 0.6);
        p.drawRoundedRect(body, body.width() / 2, body.width() / 2);
        p.drawArc(QRectF(q.left() + q.width() * 0.15, q.top() + q.height() * 0.2, q.width() * 0.7, q.height() * 0.6), 180 * 16, 180 * 16);
        p.drawLine(QPointF(ctr.x(), q.top() + q.height() * 0.8), QPointF(ctr.x(), q.bottom()));
        break;
    }
    case G::Camera:
    case G::Photo: {
        // A wide rectangle (width > 1.2 × height) gets a landscape frame of 0.8m × 0.6m. For
        // example, 120×90 qualifies since 120 > 108; with m = 90 the frame is 72×54. Other sizes
        // get a square frame.
        const QRectF q = s.glyph == G::Photo && r.width() > r.height() * 1.2 ? QRectF(ctr.x() - m * 0.4, ctr.y() - m * 0.3, m * 0.8, m * 0.6)
                                                                          : square(0.75);
        p.drawRoundedRect(q, m * 0.06, m * 0.06);
        p.drawPolyline(QPolygonF({QPointF(q.left(), q.bottom() - q.height() * 0.15), QPointF(q.left() + q.width() * 0.35, q.top() + q.height() * 0.5),
                                  QPointF(q.left() + q.width() * 0.6, q.bottom() - q.height() * 0.3), QPointF(q.left() + q.width() * 0.75, q.top() + q.height() * 0.6),
                                  QPointF(q.right(), q.bottom() - q.height() * 0.15)}));
        p.drawEllipse(QPointF(q.left() + q.width() * 0.72, q.top() + q.height() * 0.28), m * 0.06, m * 0.06);
        break;
    }
    case G::Video: {
        // The camera body spans 0.55m to the left of the lens. The lens trapezoid adds 0.2m on the
        // right, so the whole glyph runs from 0.38m left of centre to 0.37m right of it.
        const QRectF q(ctr.x() - m * 0.38, ctr.y() - m * 0.25, m * 0.55, m * 0.5);
        p.drawRoundedRect(q, m * 0.06, m * 0.06);
        p.drawPolygon(QPolygonF({QPointF(q.right(), ctr.y() - m * 0.05), QPointF(q.right() + m * 0.2, ctr.y() - m * 0.18),
                                 QPointF(q.right() + m * 0.2, ctr.y() + m * 0.18), QPointF(q.right(), ctr.y() + m * 0.05)}));
        break;
    }
    case G::Doc: {
        const QRectF q(ctr.x() - m * 0.32, ctr.y() - m * 0.4, m * 0.64, m * 0.8);
        // The folded corner takes 30% of the page width, both across and down.
        const double fold = q.width() * 0.3;
        QPainterPath d;
        d.moveTo(q.topLeft());
        d.lineTo(q.right() - fold, q.top());
        d.lineTo(q.right(), q.top() + fold);
        d.lineTo(q.bottomRight());
        d.lineTo(q.bottomLeft());
        d.closeSubpath();
        if (!s.text.isEmpty()) {
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawPath(d);
            p.setBrush(QColor(255, 255, 255, 90));
            p.drawPolygon(QPolygonF({QPointF(q.right() - fold, q.top()), QPointF(q.right(), q.top() + fold), QPointF(q.right() - fold, q.top() + fold)}));
            // The label starts below part of the fold. Its font size is 0.32 of the page width for
            // longer labels and 0.5 for one character. On a 40-point tile the page is 25.6 wide:
            // "PDF" gets 8 pixels and "W" gets 12.
            drawText(p, q.adjusted(0, fold * 0.6, 0, 0), s.text, kWhite, q.width() * (s.text.size() > 1 ? 0.32 : 0.5));
        } else {
            p.drawPath(d);
            for (int i = 0; i < 3; ++i) {
                const double y = q.top() + q.height() * (0.42 + 0.18 * i);
                p.drawLine(QPointF(q.left() + q.width() * 0.2, y), QPointF(q.right() - q.width() * 0.2, y));
            }
        }
        break;
    }
    case G::Star:
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // With a visible backing the star shrinks to 60% of m so it fits inside the disc; without
        // one it nearly fills the rectangle.
        p.drawPath(star(square(s.back.isValid() && s.back.alpha() ? 0.6 : 0.95)));
        break;
    case G::Clock: {
        const QRectF q = square(0.85);
        p.drawEllipse(q);
        // Two hands: one from 22% below the top down to the centre, then one out to the right.
        p.drawPolyline(QPolygonF({QPointF(ctr.x(), q.top() + q.height() * 0.22), ctr, QPointF(ctr.x() + q.width() * 0.22, ctr.y())}));
        break;
    }
    case G::Person: {
        const QRectF q = square(0.7);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QRectF(ctr.x() - q.width() * 0.22, q.top(), q.width() * 0.44, q.height() * 0.44));
        QPainterPath b;
        b.addRoundedRect(QRectF(q.left() + q.width() * 0.08, q.top() + q.height() * 0.52, q.width() * 0.84, q.height() * 0.5),
                         q.width() * 0.35, q.width() * 0.35);
        p.drawPath(b);
        break;
    }
    case G::People: {
        const QRectF q = square(0.7);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        for (int i = 0; i < 2; ++i) {
            // Two figures offset 22% left and right. The left one is drawn first at 60% of the
            // colour's alpha, so the opaque right figure overlaps it.
            const double dx = i ? q.width() * 0.22 : -q.width() * 0.22;
            QColor cc = c;
            if (!i)
                cc.setAlphaF(c.alphaF() * 0.6f);
            p.setBrush(cc);
            p.drawEllipse(QRectF(ctr.x() + dx - q.width() * 0.17, q.top() + q.height() * 0.05, q.width() * 0.34, q.height() * 0.34));
            p.drawRoundedRect(QRectF(ctr.x() + dx - q.width() * 0.3, q.top() + q.height() * 0.46, q.width() * 0.6, q.height() * 0.46),
                              q.width() * 0.22, q.width() * 0.22);
        }
        break;
    }
    case G::Down:
        // The stroke width comes from the height: a 12×7 arrow gets 7 / 4 = 1.75, with at least
        // 1.2.
        p.setPen(QPen(c, std::max(1.2, r.height() / 4), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(r.left() + r.width() * 0.1, r.top() + r.height() * 0.2), QPointF(ctr.x(), r.bottom() - r.height() * 0.2),
                                  QPointF(r.right() - r.width() * 0.1, r.top() + r.height() * 0.2)}));
        break;
    case G::Search: {
        const QRectF q = square(0.8);
        p.drawEllipse(QRectF(q.left(), q.top(), q.width() * 0.7, q.height() * 0.7));
        p.drawLine(QPointF(q.left() + q.width() * 0.6, q.top() + q.height() * 0.6), q.bottomRight());
        break;
    }
    case G::Trash: {
        const QRectF q = square(0.7);
        p.drawLine(QPointF(q.left(), q.top() + q.height() * 0.15), QPointF(q.right(), q.top() + q.height() * 0.15));
        p.drawLine(QPointF(ctr.x() - q.width() * 0.15, q.top()), QPointF(ctr.x() + q.width() * 0.15, q.top()));
        p.drawRoundedRect(QRectF(q.left() + q.width() * 0.12, q.top() + q.height() * 0.25, q.width() * 0.76, q.height() * 0.75), lw, lw);
        break;
    }
    case G::More:
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        for (int i = -1; i <= 1; ++i)
            p.drawEllipse(QPointF(ctr.x() + i * m * 0.25, ctr.y()), m * 0.08, m * 0.08);
        break;
    case G::Oval:
    case G::Radio:
    case G::Checkbox:
        if (s.glyph == G::Checkbox)
            p.drawRoundedRect(square(0.85), m * 0.15, m * 0.15);
        else
            p.drawEllipse(square(0.85));
        break;
    case G::Dot:
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(square(0.95));
        break;
    case G::Book: {
        // A narrow book on a backing, such as the 60×80 textbook (60 < 72), is drawn in r inset by
        // 15% at the sides, 20% at the top and 35% at the bottom. That leaves the lower part of
        // the tile free. Other books use a centred square of 0.7m.
        const QRectF q = r.width() < r.height() * 0.9 && s.back.isValid() && s.back.alpha() ? r.adjusted(r.width() * 0.15, r.height() * 0.2, -r.width() * 0.15, -r.height() * 0.35)
                                                                         : square(0.7);
        QPainterPath b;
        b.moveTo(ctr.x(), q.top() + q.height() * 0.1);
        b.quadTo(q.left() + q.width() * 0.25, q.top(), q.left(), q.top() + q.height() * 0.08);
        b.lineTo(q.left(), q.bottom());
        b.quadTo(q.left() + q.width() * 0.25, q.bottom() - q.height() * 0.08, ctr.x(), q.bottom());
        b.quadTo(q.right() - q.width() * 0.25, q.bottom() - q.height() * 0.08, q.right(), q.bottom());
        b.lineTo(q.right(), q.top() + q.height() * 0.08);
        b.quadTo(q.right() - q.width() * 0.25, q.top(), ctr.x(), q.top() + q.height() * 0.1);
        p.drawPath(b);
        p.drawLine(QPointF(ctr.x(), q.top() + q.height() * 0.1), QPointF(ctr.x(), q.bottom()));
        break;
    }
    case G::Cloud: {
        const QRectF q = square(0.85);
        QPainterPath cl;
        cl.addEllipse(QRectF(q.left(), q.top() + q.height() * 0.4, q.width() * 0.45, q.height() * 0.4));
        cl.addEllipse(QRectF(q.left() + q.width() * 0.2, q.top() + q.height() * 0.15, q.width() * 0.5, q.height() * 0.55));
        cl.addEllipse(QRectF(q.left() + q.width() * 0.5, q.top() + q.height() * 0.35, q.width() * 0.5, q.height() * 0.45));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // Three overlapping ellipses in one path would leave their overlaps unfilled under the
        // path's default odd-even fill. simplified() merges them into a single outline so the
        // whole cloud fills.
        p.drawPath(cl.simplified());
        break;
    }
    case G::Gear: {
        const QRectF q = square(0.8);
        // Eight teeth drawn as thick strokes with flat caps, running from 0.3 to 0.48 of the
        // square's width out from the centre. The saved default pen is then restored for the outer
        // and inner rings.
        p.setPen(QPen(c, lw * 2.2, Qt::SolidLine, Qt::FlatCap));
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            p.drawLine(QPointF(ctr.x() + std::cos(a) * q.width() * 0.3, ctr.y() + std::sin(a) * q.width() * 0.3),
                       QPointF(ctr.x() + std::cos(a) * q.width() * 0.48, ctr.y() + std::sin(a) * q.width() * 0.48));
        }
        p.setPen(pen);
        p.drawEllipse(ctr, q.width() * 0.3, q.width() * 0.3);
        p.drawEllipse(ctr, q.width() * 0.1, q.width() * 0.1);
        break;
    }
    case G::Share:
    case G::Upload:
    case G::Download: {
        const QRectF q = square(0.75);
        // Share and Upload draw the same tray with an upward arrow; only Download turns the
        // arrowhead down.
        const bool down = s.glyph == G::Download;
        p.drawPolyline(QPolygonF({QPointF(q.left(), q.top() + q.height() * 0.55), QPointF(q.left(), q.bottom()), QPointF(q.right(), q.bottom()),
                                  QPointF(q.right(), q.top() + q.height() * 0.55)}));
        p.drawLine(QPointF(ctr.x(), q.top()), QPointF(ctr.x(), q.bottom() - q.height() * 0.25));
        if (down)
            p.drawPolyline(QPolygonF({QPointF(ctr.x() - q.width() * 0.22, q.bottom() - q.height() * 0.47), QPointF(ctr.x(), q.bottom() - q.height() * 0.25),
                                      QPointF(ctr.x() + q.width() * 0.22, q.bottom() - q.height() * 0.47)}));
        else
            p.drawPolyline(QPolygonF({QPointF(ctr.x() - q.width() * 0.22, q.top() + q.height() * 0.22), QPointF(ctr.x(), q.top()),
                                      QPointF(ctr.x() + q.width() * 0.22, q.top() + q.height() * 0.22)}));
        if (!s.text.isEmpty()) {
            // Frames of a download animation: a bar that fills step by step.
            const double k = s.text.toInt() / 4.0;
            p.drawLine(QPointF(q.left(), q.bottom() + lw), QPointF(q.left() + q.width() * k, q.bottom() + lw));
        }
        break;
    }
    case G::Info: {
        const QRectF q = square(0.85);
        p.drawEllipse(q);
        p.drawLine(QPointF(ctr.x(), ctr.y() - q.height() * 0.05), QPointF(ctr.x(), q.bottom() - q.height() * 0.22));
        p.setPen(QPen(c, lw * 1.4, Qt::SolidLine, Qt::RoundCap));
        // A point drawn with a round cap becomes a dot as wide as the pen, here 1.4 times the
        // default line width.
        p.drawPoint(QPointF(ctr.x(), q.top() + q.height() * 0.27));
        break;
    }
    case G::Lock: {
        const QRectF q = square(0.75);
        p.drawRoundedRect(QRectF(q.left(), q.top() + q.height() * 0.42, q.width(), q.height() * 0.58), lw, lw);
        // An arc from 0° over 180° draws the top half of its ellipse: the shackle. The two short
        // lines join its ends to the lock body.
        p.drawArc(QRectF(q.left() + q.width() * 0.2, q.top(), q.width() * 0.6, q.height() * 0.84), 0, 180 * 16);
        p.drawLine(QPointF(q.left() + q.width() * 0.2, q.top() + q.height() * 0.42), QPointF(q.left() + q.width() * 0.2, q.top() + q.height() * 0.3));
        p.drawLine(QPointF(q.right() - q.width() * 0.2, q.top() + q.height() * 0.42), QPointF(q.right() - q.width() * 0.2, q.top() + q.height() * 0.3));
        break;
    }
    case G::Mail: {
        const QRectF q(ctr.x() - m * 0.35, ctr.y() - m * 0.25, m * 0.7, m * 0.5);
        p.drawRoundedRect(q, lw, lw);
        p.drawPolyline(QPolygonF({q.topLeft(), QPointF(ctr.x(), ctr.y() + q.height() * 0.1), q.topRight()}));
        break;
    }
    case G::Phone: {
        const QRectF q(ctr.x() - m * 0.2, ctr.y() - m * 0.35, m * 0.4, m * 0.7);
        p.drawRoundedRect(q, m * 0.06, m * 0.06);
        p.drawLine(QPointF(ctr.x() - q.width() * 0.15, q.bottom() - q.height() * 0.1), QPointF(ctr.x() + q.width() * 0.15, q.bottom() - q.height() * 0.1));
        break;
    }
    case G::Speaker: {
        const QRectF q = square(0.75);
        p.setBrush(c);
        p.drawPolygon(QPolygonF({QPointF(q.left(), ctr.y() - q.height() * 0.15), QPointF(q.left() + q.width() * 0.2, ctr.y() - q.height() * 0.15),
                                 QPointF(q.left() + q.width() * 0.45, q.top() + q.height() * 0.1), QPointF(q.left() + q.width() * 0.45, q.bottom() - q.height() * 0.1),
                                 QPointF(q.left() + q.width() * 0.2, ctr.y() + q.height() * 0.15), QPointF(q.left(), ctr.y() + q.height() * 0.15)}));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(ctr.x() - q.width() * 0.3, ctr.y() - q.height() * 0.2, q.width() * 0.5, q.height() * 0.4), -50 * 16, 100 * 16);
        p.drawArc(QRectF(ctr.x() - q.width() * 0.35, ctr.y() - q.height() * 0.4, q.width() * 0.85, q.height() * 0.8), -50 * 16, 100 * 16);
        break;
    }
    case G::Chat: {
        const QRectF q = square(0.75);
        QPainterPath b;
        b.addRoundedRect(QRectF(q.left(), q.top(), q.width(), q.height() * 0.72), q.width() * 0.2, q.width() * 0.2);
        p.drawPath(b);
        p.drawPolyline(QPolygonF({QPointF(q.left() + q.width() * 0.25, q.top() + q.height() * 0.72), QPointF(q.left() + q.width() * 0.2, q.bottom()),
                                  QPointF(q.left() + q.width() * 0.5, q.top() + q.height() * 0.72)}));
        break;
    }
    case G::Medal: {
        // A round badge with a character, as school insignia and grade badges.
        const QRectF q = square(0.92);
        // A white ring inset by 6% of m. The character is written in the line colour at 0.42m, so
        // a 30-point medal gets 12 pixels.
        p.setPen(QPen(kWhite, std::max(1.0, m / 20)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(q.adjusted(m * 0.06, m * 0.06, -m * 0.06, -m * 0.06));
        drawText(p, q, s.text, c, m * 0.42);
        break;
    }
    case G::Pencil: {
        const QRectF q = square(0.75);
        p.drawPolygon(QPolygonF({QPointF(q.left(), q.bottom()), QPointF(q.left() + q.width() * 0.1, q.bottom() - q.height() * 0.3),
                                 QPointF(q.right() - q.width() * 0.25, q.top()), QPointF(q.right(), q.top() + q.height() * 0.25),
                                 QPointF(q.left() + q.width() * 0.3, q.bottom() - q.height() * 0.1)}));
        break;
    }
    case G::Folder: {
        const QRectF q(ctr.x() - m * 0.4, ctr.y() - m * 0.3, m * 0.8, m * 0.6);
        p.drawPolygon(QPolygonF({q.bottomLeft(), q.topLeft(), QPointF(q.left() + q.width() * 0.35, q.top()),
                                 QPointF(q.left() + q.width() * 0.45, q.top() + q.height() * 0.18), QPointF(q.right(), q.top() + q.height() * 0.18),
                                 q.bottomRight()}));
        break;
    }
    case G::Home: {
        const QRectF q = square(0.7);
        p.drawPolyline(QPolygonF({QPointF(q.left(), ctr.y()), QPointF(ctr.x(), q.top()), QPointF(q.right(), ctr.y())}));
        p.drawPolyline(QPolygonF({QPointF(q.left() + q.width() * 0.15, ctr.y() - q.height() * 0.1), QPointF(q.left() + q.width() * 0.15, q.bottom()),
                                  QPointF(q.right() - q.width() * 0.15, q.bottom()), QPointF(q.right() - q.width() * 0.15, ctr.y() - q.height() * 0.1)}));
        break;
    }
    case G::Grid: {
        const QRectF q = square(0.6);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        const double cell = q.width() * 0.42;
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                p.drawRoundedRect(QRectF(q.left() + i * (q.width() - cell), q.top() + j * (q.height() - cell), cell, cell), cell * 0.25, cell * 0.25);
        break;
    }
    case G::Board: {
        const QRectF q(ctr.x() - m * 0.38, ctr.y() - m * 0.3, m * 0.76, m * 0.5);
        p.drawRoundedRect(q, lw, lw);
        p.drawLine(QPointF(ctr.x(), q.bottom()), QPointF(ctr.x() - m * 0.15, ctr.y() + m * 0.38));
        p.drawLine(QPointF(ctr.x(), q.bottom()), QPointF(ctr.x() + m * 0.15, ctr.y() + m * 0.38));
        p.drawPolyline(QPolygonF({QPointF(q.left() + q.width() * 0.2, q.bottom() - q.height() * 0.3), QPointF(q.left() + q.width() * 0.45, q.top() + q.height() * 0.4),
                                  QPointF(q.left() + q.width() * 0.6, q.top() + q.height() * 0.6), QPointF(q.right() - q.width() * 0.15, q.top() + q.height() * 0.25)}));
        break;
    }
    case G::Logo: {
        // The app mark: a rounded square with a "Z" and the product's name under it.
        const double side = std::min(r.width(), r.height()) * (r.height() > r.width() * 0.7 ? 0.62 : 0.7);
        const QRectF q(ctr.x() - side / 2, r.top() + r.height() * 0.04, side, side);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(q, side * 0.22, side * 0.22);
        // Keeps the letter in contrast with the mark: orange on a white mark, white on any other
        // colour.
        drawText(p, q, QStringLiteral("Z"), c == kWhite ? kOrange : kWhite, side * 0.66);
        drawText(p, QRectF(r.left(), q.bottom(), r.width(), r.bottom() - q.bottom()), QStringLiteral("Zarvo云教学"), c, r.height() * 0.15);
        break;
    }
    case G::Bar:
    case G::Slide:
        p.fillRect(r, c);
        break;
    case G::Pill: {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // The corner radius is half the height, but at most 6: both the 44- and the 30-point bars
        // get 6.
        p.drawRoundedRect(r, std::min(r.height() / 2, 6.0), std::min(r.height() / 2, 6.0));
        break;
    }
    case G::Wave: {
        // A recording in progress: bars of a level meter; the frame number shifts the bars.
        const int frame = s.text.toInt();
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        const double bw = r.width() * 0.06;
        const double base[] = {0.3, 0.55, 0.8, 0.55, 0.3};
        for (int i = 0; i < 5; ++i) {
            const double k = base[(i + frame) % 5];
            const double h = r.height() * 0.7 * k;
            p.drawRoundedRect(QRectF(ctr.x() + (i - 2) * bw * 2 - bw / 2, ctr.y() - h / 2, bw, h), bw / 2, bw / 2);
        }
        break;
    }
    case G::Heart: {
        const QRectF q = square(0.6);
        QPainterPath h;
        h.moveTo(ctr.x(), q.bottom());
        h.cubicTo(q.left() - q.width() * 0.2, q.top() + q.height() * 0.45, q.left() + q.width() * 0.1, q.top() - q.height() * 0.2, ctr.x(), q.top() + q.height() * 0.2);
        h.cubicTo(q.right() - q.width() * 0.1, q.top() - q.height() * 0.2, q.right() + q.width() * 0.2, q.top() + q.height() * 0.45, ctr.x(), q.bottom());
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPath(h);
        break;
    }
    case G::Send: {
        const QRectF q = square(0.6);
        p.drawPolygon(QPolygonF({q.topRight(), QPointF(q.left(), q.top() + q.height() * 0.45), QPointF(q.left() + q.width() * 0.4, q.top() + q.height() * 0.6),
                                 QPointF(q.left() + q.width() * 0.55, q.bottom())}));
        break;
    }
    case G::Dashed: {
        // The pen is as wide as the rectangle is tall. Qt measures dash patterns in units of pen
        // width, so at a height of 1 this draws 4-point dashes with 3-point gaps.
        QPen d(c, r.height(), Qt::CustomDashLine);
        d.setDashPattern({4, 3});
        p.setPen(d);
        p.drawLine(QPointF(r.left(), ctr.y()), QPointF(r.right(), ctr.y()));
        break;
    }
    case G::Gradient: {
        // A diagonal blend from a slightly lighter to a slightly darker shade of the line colour,
        // from the top-left corner to the bottom-right.
        QLinearGradient g(r.topLeft(), r.bottomRight());
        g.setColorAt(0, c.lighter(112));
        g.setColorAt(1, c.darker(108));
        p.fillRect(r, g);
        // A few soft circles so that large backgrounds do not look flat.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 22));
        p.drawEllipse(QPointF(r.right() - r.width() * 0.1, r.top() + r.height() * 0.2), r.width() * 0.3, r.width() * 0.3);
        p.drawEllipse(QPointF(r.left() + r.width() * 0.1, r.bottom()), r.width() * 0.25, r.width() * 0.25);
        break;
    }
    case G::Launch: {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, c.lighter(110));
        g.setColorAt(1, c);
        p.fillRect(r, g);
        // The launch image draws the logo glyph again through a fixed 92×78 Spec. The rectangle of
        // 120×102 points is placed at 30% of the height. The tagline is drawn in regular weight,
        // 60 points above the bottom.
        Spec logo{92, 78, G::Logo, kWhite};
        drawGlyph(p, logo, QRectF(ctr.x() - 60, r.height() * 0.3, 120, 102));
        drawText(p, QRectF(r.left(), r.bottom() - 60, r.width(), 30), QStringLiteral("家校互动 · 云端教学"), QColor(255, 255, 255, 220), 14, false);
        break;
    }
    case G::Tile:
        // Tile draws no glyph.
        break;
    }
}

// Renders a Spec into a transparent ARGB bitmap. Each pixel side is the point size times the
// scale, rounded and kept at least 1. The painter is then scaled by the same factor, so the
// backing and drawGlyph work in points.
QImage render(const Spec& s)
{
    const double k = ImageCatalog::scale;
    const int w = std::max(1, int(std::lround(s.w * k))), h = std::max(1, int(std::lround(s.h * k)));
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(k, k);
    QRectF r(0, 0, s.w, s.h);
    // The backing's shape follows the Spec. Elongated ones, where one side is more than 1.3 times
    // the other, get a rounded rectangle: 120×90 qualifies since 120 > 117. Medals, sizes up to 48
    // points and the listed round-control glyphs get a disc. Anything else, such as a 70-point add
    // tile, gets a rounded square with a radius of 22% of the width.
    if (s.back.isValid() && s.back.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(s.back);
        if (s.w > s.h * 1.3 || s.h > s.w * 1.3)
            p.drawRoundedRect(r, std::min(s.w, s.h) * 0.1, std::min(s.w, s.h) * 0.1);
        else if (s.glyph == G::Medal || s.w <= 48 || s.glyph == G::Mic || s.glyph == G::Play || s.glyph == G::Pause
                 || s.glyph == G::Record || s.glyph == G::Stop || s.glyph == G::Check || s.glyph == G::Failure || s.glyph == G::Minus)
            p.drawEllipse(r);
        else
            p.drawRoundedRect(r, s.w * 0.22, s.w * 0.22);
        if (s.glyph == G::Plus || s.glyph == G::Mic || s.glyph == G::Video) {
            // Only pale backings get the dashed outline. For example, F7F7F7 has a lightness of
            // 247, above 200, while the dark 333333 video cover does not qualify.
            if (s.back.lightness() > 200) {
                // "Add" tiles: a dashed outline around the glyph.
                QPen d(kGray, 1, Qt::DashLine);
                p.setPen(d);
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
            }
        }
    }
    // The glyph is drawn after the backing, so it always lies on top.
    drawGlyph(p, s, r);
    p.end();
    return img;
}

// A 40-point photo outline. Since 40 <= 48, render() draws its light backing as a disc.
QImage placeholder()
{
    // Neutral: a light tile with a picture outline, so a missing drawing is visible but calm.
    Spec s{40, 40, G::Photo, kGray, QColor(0xF2, 0xF2, 0xF2)};
    return render(s);
}

} // namespace

// The cache is keyed by the name as requested, not by its table key. So "success" and
// "success.png" are rendered and stored separately, even though they draw the same entry. The
// whole lookup and render run under one mutex, so each name is rendered at most once. Concurrent
// first requests wait for each other. Entries, placeholders included, stay cached for the rest of
// the run.
QImage ImageCatalog::image(const QString& name)
{
    static QMutex mutex;
    static QHash<QString, QImage> cache;
    QMutexLocker lock(&mutex);
    if (auto it = cache.find(name); it != cache.end())
        return *it;
    const QString key = normalized(name);
    // A non-empty key always came out of table().contains(), so value() returns that stored Spec
    // and never a default one.
    const QImage img = key.isEmpty() ? placeholder() : render(table().value(key));
    cache.insert(name, img);
    return img;
}

// Answers from the table alone: this neither renders anything nor touches the cache.
bool ImageCatalog::has(const QString& name) { return !normalized(name).isEmpty(); }

QStringList ImageCatalog::names()
{
    // QHash has no stable order, so the keys are sorted to give callers a predictable list.
    QStringList list = table().keys();
    list.sort();
    return list;
}

} // namespace ui

#pragma once
#include "ZVBaseHTTPTool.h"

#include <QStringList>
#include <functional>

class ZVChildrenInfoResult;
class ZVEnglishLearnTypeResult;
class ZVEnglishLearnWordResult;
class ZVImproveLessonInfoResult;
class ZVImproveScoreInfoResult;
class ZVSchoolClassAboutInfoResult;
class ZVSchoolClassListInfoResult;
class ZVSchoolSubjectResult;
class ZVSchoolWorkInfoResult;
class ZVStoreInfoResult;

// The learning apps of students and parents, and the batch download of English word audio into
// the file store.
class ZVCloudLearnHTTPTool : public ZVBaseHTTPTool {
public:
    static void englishTypeWithParam(const ZVBaseHTTPParam& param, Success<ZVEnglishLearnTypeResult> success, Failure failure);
    static void englishWordWithParam(const ZVBaseHTTPParam& param, Success<ZVEnglishLearnWordResult> success, Failure failure);
    static void chidrenWithParam(const ZVBaseHTTPParam& param, Success<ZVChildrenInfoResult> success, Failure failure);
    static void magicWorkInfoWithParam(const ZVBaseHTTPParam& param, Success<ZVImproveScoreInfoResult> success, Failure failure);
    static void magicWorkLessonInfoWithParam(const ZVBaseHTTPParam& param, Success<ZVImproveLessonInfoResult> success, Failure failure);
    static void magicWorkLogInfoWithParam(const ZVBaseHTTPParam& param, Success<ZVImproveScoreInfoResult> success, Failure failure);
    static void schoolClassAboutWithParam(const ZVBaseHTTPParam& param, Success<ZVSchoolClassAboutInfoResult> success, Failure failure);
    static void schoolListAboutWithParam(const ZVBaseHTTPParam& param, Success<ZVSchoolClassListInfoResult> success, Failure failure);
    static void storeListWithParam(const ZVBaseHTTPParam& param, Success<ZVStoreInfoResult> success, Failure failure);

    static void schoolClassTaskWithParam(const ZVBaseHTTPParam& param, Success<ZVSchoolWorkInfoResult> success, Failure failure);
    static void schoolListSubjectWithParam(const ZVBaseHTTPParam& param, Success<ZVSchoolSubjectResult> success, Failure failure);

    // Fetches the audio of English words into the english folder of the file store, each under
    // the MD5 of its address with ".mp3" (".tmp" while it arrives); stored files are not fetched
    // again. When every address is dealt with, completion runs if at most five failed, else
    // failure; an address that is not an http(s) address counts as failed. An empty list, or one
    // whose files are all stored, completes before the call returns.
    static void downLoadEnglishFile(const QStringList& urls, std::function<void()> completion, std::function<void()> failure);
    // Fetches the audio of one word the same way; completion gets where it is kept (at once when
    // it is stored already). Failure tells why nothing was stored: the network's or the school's
    // error, or a file the phone could not write (ZVError::File); an address that is not an
    // http(s) address is asked nowhere and fails at once.
    static void downLoadEnglishWord(const QString& url, std::function<void(const QString& path)> completion, Failure failure);
    // An http(s) address with a host: one that can be fetched.
    static bool isEnglishFileAddress(const QString& address);

    // The english folder of the file store, created when missing.
    static QString getEnglishPath();
    // Where the audio of an address is kept once it has arrived.
    static QString englishFilePath(const QString& url);
};

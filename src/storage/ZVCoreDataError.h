#pragma once
#include <QString>

// Why the local database could not do what was asked. A default value means success.
struct ZVCoreDataError {
    enum Kind {
        None,
        StoreUnavailable,  // set-up has not run, or the store could not be opened
        NotADatabase,      // the store file exists but holds something else; it is left untouched
        InvalidRequest,    // a condition or sort key names no attribute of the entity
        SQL,               // the database refused a statement
    };
    Kind kind = None;
    QString description;  // for developers; never shown to the user

    bool isError() const { return kind != None; }
    explicit operator bool() const { return isError(); }
};

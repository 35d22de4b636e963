#pragma once
// A fresh environment root (VELLUMO_ROOT) for one test.
#include "Environment.h"

#include <QTemporaryDir>
#include <cstdlib>

class TempRoot {
public:
    TempRoot() {
        setenv("VELLUMO_ROOT", dir_.path().toUtf8().constData(), 1);
        platform::prepareEnvironment();
    }
    QString path() const { return dir_.path(); }
    QString driveC() const { return dir_.path() + "/drive_c"; }

private:
    QTemporaryDir dir_;
};

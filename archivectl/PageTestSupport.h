#pragma once
// Test support for the page writers: a fresh environment root with a program folder, the
// cookie script as the pages carry it, a small directory list, and reading mirror files.
#include "ModuleState.h"
#include "PathMapper.h"
#include "TestEnvironment.h"
#include "cDirList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace archivectl::test {

// The setCookie, getCookie and startUp functions of the archive control library's pages.
inline const std::string kCookieScript =
    R"P(function setCookie(cName, cVal, cPath, cExpire){if(setCookie.arguments.length == 2){  cPath = "";)P"
    R"P(  cExpire = "";}else if(setCookie.arguments.length == 3){  cExpire = "";}cVal = escape(cVal);)P"
    R"P(if(cExpire == ""){    var nDate = new Date();    nDate.setMonth(nDate.getMonth() + 6);)P"
    R"P(    cExpire = nDate.toGMTString();  }if (cPath != ""){cPath = ";Path=" + cPath;})P"
    R"P(  document.cookie = cName + "=" + cVal + ";expires=" + cExpire + cPath;})P"
    R"P(function getCookie(cName){  var cValue = document.cookie;)P"
    R"P(  var cStartPos = cValue.lastIndexOf(" " + cName + "=");  if (cStartPos == -1){)P"
    R"P(    cStartPos = cValue.indexOf( cName + "=");  }  if (cStartPos == -1){    cValue = null;  })P"
    R"P(  else{    cStartPos = cValue.indexOf("=", cStartPos) + 1;    var cEndPos = cValue.indexOf(";", cStartPos);)P"
    R"P(    if(cEndPos == -1){      cEndPos = cValue.length;    })P"
    R"P(    cValue = unescape(cValue.substring(cStartPos, cEndPos));  }  return cValue;})P"
    R"P(function startUp(){  if (getCookie("MVVellumoPopup") == "0"){    document.f1.sp.checked = false;  })P"
    R"P(  else{    document.f1.sp.checked = true;  }})P";

// A directory list of files with the given names.
inline ftpclient::cDirList files(std::initializer_list<const char*> names) {
    ftpclient::cDirList list;
    for (const char* name : names) list.Add(0x80, 0, 0, 0, 1, name);
    return list;
}

// A fresh environment root and module state, with the program folder C:\Program Files\Vellumo\.
class PageWriterTest : public testsupport::EnvironmentTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Bytes of a file given by its Windows path; "" when it cannot be read.
    static std::string readBytes(const std::string& windowsPath);
    static bool exists(const std::string& windowsPath);
};

}  // namespace archivectl::test

#pragma once
// The keyed additive text scrambler and the store of hidden values that both control
// libraries carry. The one value the system asks the store for is the settings key: the
// password under which the FTP login values of Vellumo.ini are encrypted.
//
// Texts are UTF-8 inside the program; the scrambler works on their Windows-1252 codes
// (0 to 255) and hands its result back as UTF-8 again, one character per code.
#include <string>

namespace ftpclient {

// Selector code of the settings key in the hidden-value store (a letter and a digit).
inline constexpr const char* kSettingsKeyCode = "K4";

class CS {
public:
    // Adds the key's codes to the text's codes, modulo 256; the key is used from its second
    // character on, cyclically. An empty key leaves the text unchanged.
    // Throws platform::RuntimeError::overflow() for a text of more than 32,767 characters.
    std::string ScrambleText(std::string& text, std::string key);
    // The inverse of ScrambleText.
    std::string UnscrambleText(std::string& text, std::string key);

    // The value stored under code (compared exactly), or "BAD DATA". The settings key is
    // formed anew on every call; the extra texts are not used for it.
    // Throws platform::RuntimeError when the installation's key file is damaged or cannot
    // be made, so that no caller ever encrypts under a wrong key.
    std::string GetHiddenValue(const std::string& code, const std::string& firstExtra = "",
                               const std::string& secondExtra = "");
};

// Host path of the installation's settings key file: environmentRoot() + "/settings.key".
// The file is made once, from the system's secure random source, readable by its owner only.
std::string settingsKeyFilePath();

}  // namespace ftpclient

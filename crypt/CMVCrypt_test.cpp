/*
 * Checks that the two encryption classes are interchangeable and that they can be reached by
 * interface, by member name and through the class registry. The first tests construct the objects
 * directly. Those on the RegisteredCryptTest fixture load the built libraries first, so they need
 * VELLUMO_BIN in the environment.
 */
#include "CMVCrypt.h"
#include "CMVWebCrypt.h"
#include "ClassRegistry.h"
#include "CryptClient.h"
#include "RuntimeError.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace mvcrypt;
using platform::Variant;
using platform::VariantArgs;

TEST(CMVCrypt, BothClassesGiveTheSameCipherText) {
    CMVCrypt crypt;
    CMVWebCrypt webCrypt;
    // Passwords of 1, 12 and 40 characters meet texts of 1, 15 and 100, so the password is
    // sometimes shorter and sometimes longer than the text.
    for (const std::string& pwd : std::vector<std::string>{"k", "settings key", std::string(40, 'z')})
        for (const std::string& text : std::vector<std::string>{"x", "ftp.example.org", std::string(100, 'y')}) {
            const std::string cipher = crypt.EncryptText(text, pwd);
            // Equal output requires encryption to be repeatable: a random element in the cipher
            // text would break this.
            EXPECT_EQ(webCrypt.EncryptText(text, pwd), cipher);
            EXPECT_EQ(webCrypt.DecryptText(cipher, pwd), text);
        }
}

TEST(CMVCrypt, LateBoundMembers) {
    CMVWebCrypt webCrypt;
    VariantArgs args{Variant("user"), Variant("pwd")};
    // The member is registered as "EncryptText", so this also shows that names are found
    // regardless of case.
    const std::string cipher = webCrypt.call("encrypttext", args).toString();
    EXPECT_EQ(args[0].toString(), "user");  // arguments left unchanged
    EXPECT_EQ(args[1].toString(), "pwd");
    VariantArgs back{Variant(cipher), Variant("pwd")};
    EXPECT_EQ(webCrypt.call("DecryptText", back).toString(), "user");
    EXPECT_EQ(webCrypt.call("getVersion").toInt(), 3);
    EXPECT_EQ(webCrypt.getVersion(), 3);

    CMVCrypt crypt;
    // Leaves out the password; the call must fail with 449 instead of encrypting under an empty
    // one.
    VariantArgs one{Variant("user")};
    try {
        crypt.call("EncryptText", one);
        FAIL();
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.number(), 449);
    }
    // CMVCrypt registers no getVersion, so the name lookup itself must fail.
    EXPECT_THROW(crypt.call("getVersion"), platform::RuntimeError);
}

TEST(CMVCrypt, AnswersOnlyItsOwnInterface) {
    CMVCrypt crypt;
    CMVWebCrypt webCrypt;
    // The lower-case identifier must match too. The expected value is cast because queryInterface
    // returns the address of the interface base, not necessarily that of the object.
    EXPECT_EQ(crypt.queryInterface("{d68504be-5059-49cc-b5b2-ef336a60d213}"), static_cast<_CMVCrypt*>(&crypt));
    EXPECT_EQ(crypt.queryInterface(kCMVWebCryptInterfaceId), nullptr);
    EXPECT_EQ(webCrypt.queryInterface(kCMVWebCryptInterfaceId), static_cast<_CMVWebCrypt*>(&webCrypt));
    EXPECT_EQ(webCrypt.queryInterface(kCMVCryptInterfaceId), nullptr);
}

// Both libraries registered in a fresh environment and their classes created by identifier.
class RegisteredCryptTest : public testsupport::EnvironmentTest {
protected:
    void SetUp() override {
        // The base set-up comes first, so that the libraries are registered in the fresh
        // environment.
        EnvironmentTest::SetUp();
        const char* bin = std::getenv("VELLUMO_BIN");
        // Must stop here on null, because building a std::string from a null pointer is undefined.
        ASSERT_NE(bin, nullptr) << "VELLUMO_BIN names the folder of the built libraries";
        ASSERT_TRUE(platform::registerLibrary(std::string(bin) + "/libCindral.so"));
        ASSERT_TRUE(platform::registerLibrary(std::string(bin) + "/libDorvessa.so"));
    }
};

TEST_F(RegisteredCryptTest, CreatesBothClassesByIdentifier) {
    platform::ObjectRef crypt = platform::createObject(kCMVCryptClassId);
    // The mixed-case identifier checks that class lookup ignores case as well.
    platform::ObjectRef webCrypt = platform::createObject("{48b93bab-edA7-4db9-ad0a-4bd959546801}");
    auto* cryptInterface = static_cast<_CMVCrypt*>(crypt->queryInterface(kCMVCryptInterfaceId));
    auto* webInterface = static_cast<_CMVWebCrypt*>(webCrypt->queryInterface(kCMVWebCryptInterfaceId));
    ASSERT_NE(cryptInterface, nullptr);
    ASSERT_NE(webInterface, nullptr);

    const std::string cipher = cryptInterface->EncryptText("ftp.example.org", "settings key");
    EXPECT_EQ(webInterface->EncryptText("ftp.example.org", "settings key"), cipher);
    EXPECT_EQ(webInterface->getVersion(), 3);
    // Both objects decrypt the one cipher text that the first class made, this time through the
    // dispatch interface.
    for (const auto& object : {crypt, webCrypt}) {
        VariantArgs args{Variant(cipher), Variant("settings key")};
        EXPECT_EQ(object->call("DecryptText", args).toString(), "ftp.example.org");
    }

    // An error raised inside a library reaches the caller with its number.
    VariantArgs odd{Variant(cipher + "0"), Variant("settings key")};
    try {
        webCrypt->call("DecryptText", odd);
        FAIL();
    } catch (const platform::RuntimeError& e) {
        // One character appended to a valid cipher text makes decryption fail, and the number 9
        // must survive the way out of the library.
        EXPECT_EQ(e.number(), 9);
    }
}

TEST_F(RegisteredCryptTest, ClientHelperAndProgrammaticNames) {
    std::shared_ptr<_CMVCrypt> crypt = createCMVCrypt();
    const std::string cipher = crypt->EncryptText("secret", "key");
    EXPECT_EQ(crypt->DecryptText(cipher, "key"), "secret");
    EXPECT_EQ(platform::classIdOfProgId("Cindral.CMVCrypt"), kCMVCryptClassId);
    EXPECT_EQ(platform::classIdOfProgId("Dorvessa.CMVWebCrypt"), kCMVWebCryptClassId);
    VariantArgs args{Variant(cipher), Variant("key")};
    // Creates the other class by its programmatic name and decrypts what the client helper's
    // object encrypted.
    EXPECT_EQ(platform::createObject("Dorvessa.CMVWebCrypt")->call("DecryptText", args).toString(), "secret");
}

TEST_F(RegisteredCryptTest, UnregisteredClassCannotBeCreated) {
    // SetUp has already asserted that the variable is set, and a fatal failure there keeps this
    // body from running.
    ASSERT_TRUE(platform::unregisterLibrary(std::string(std::getenv("VELLUMO_BIN")) + "/libCindral.so"));
    try {
        createCMVCrypt();
        FAIL();
    } catch (const platform::RuntimeError& e) {
        // The client helper must report the missing class as error 429 rather than return an empty
        // pointer.
        EXPECT_EQ(e.number(), 429);
    }
}

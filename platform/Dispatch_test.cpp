#include "Dispatch.h"
#include "RuntimeError.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
class Counter : public DispatchObject {
public:
    Counter() {
        addProperty("count", [this] { return Variant(count_); }, [this](const Variant& v) { count_ = v.toInt(); });
        addMethod("Add", [this](VariantArgs& args) {
            count_ += args.at(0).toInt();
            args.at(0) = Variant(0);  // by reference
            return Variant(count_);
        });
    }

private:
    std::int64_t count_ = 0;
};
}  // namespace

TEST(Dispatch, MembersByNameWithoutCase) {
    auto object = std::make_shared<Counter>();
    object->put("COUNT", Variant("5"));
    VariantArgs args{Variant(3)};
    EXPECT_EQ(object->call("add", args).toInt(), 8);
    EXPECT_EQ(args[0].toInt(), 0);
    EXPECT_EQ(object->get("Count").toInt(), 8);
    try {
        object->call("Missing");
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 438);
    }
}

TEST(Variant, ConversionsAsLateBinding) {
    EXPECT_EQ(Variant(true).toInt(), -1);
    EXPECT_EQ(Variant(" 42 ").toInt(), 42);
    EXPECT_EQ(Variant(2.5).toString(), "2.5");
    EXPECT_TRUE(Variant("True").toBool());
    EXPECT_FALSE(Variant("0").toBool());
    EXPECT_THROW(Variant("").toDouble(), RuntimeError);
    EXPECT_EQ(Variant().toString(), "");
    EXPECT_EQ(Variant().toObject(), nullptr);
}

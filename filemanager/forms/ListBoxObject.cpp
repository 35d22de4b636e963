#include "ListBoxObject.h"

#include <QListWidget>
#include <QPointer>

namespace filemanager {

namespace {

class ListBoxDispatch : public platform::DispatchObject {
public:
    explicit ListBoxDispatch(QListWidget* list);
};

ListBoxDispatch::ListBoxDispatch(QListWidget* list) {
    QPointer<QListWidget> target(list);
    using platform::Variant;
    addProperty("ListCount", [target] { return Variant(static_cast<std::int64_t>(target ? target->count() : 0)); });
    addProperty(
        "ListIndex", [target] { return Variant(static_cast<std::int64_t>(target ? target->currentRow() : -1)); },
        [target](const Variant& index) {
            if (target) target->setCurrentRow(static_cast<int>(index.toInt()));
        });
    addMethod("List", [target](platform::VariantArgs& args) {
        const int index = args.empty() ? -1 : static_cast<int>(args[0].toInt());
        if (!target || index < 0 || index >= target->count()) return Variant(std::string());
        return Variant(target->item(index)->text().toStdString());
    });
}

}  // namespace

platform::ObjectRef ListBoxObject(QListWidget* list) { return std::make_shared<ListBoxDispatch>(list); }

}  // namespace filemanager

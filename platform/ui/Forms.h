#pragma once
// The loaded forms, one instance per form class.
#include "Form.h"

#include <typeindex>
#include <typeinfo>
#include <vector>

namespace platform::ui {

class Forms {
public:
    // The form of class F, created and loaded when it is not loaded.
    template <class F>
    static F& get() {
        if (Form* form = find(typeid(F))) return *static_cast<F*>(form);
        F* form = new F();
        add(typeid(F), form);
        form->load();
        return *form;
    }
    template <class F>
    static bool isLoaded() {
        return find(typeid(F)) != nullptr;
    }
    // Unload F when it is loaded; true when it is gone afterwards.
    template <class F>
    static bool unload() {
        Form* form = find(typeid(F));
        return !form || form->unload();
    }
    static std::vector<Form*> loaded();

private:
    friend class Form;
    static Form* find(std::type_index type);
    static void add(std::type_index type, Form* form);
    static void remove(Form* form);
};

}  // namespace platform::ui

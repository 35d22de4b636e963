#pragma once
// The loaded forms, one instance per form class.
#include "Form.h"

#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace platform::ui {

class Forms {
public:
    // A form class that code of this process (or of a library it has opened) can load.
    struct Kind {
        std::string name;  // the class's qualified name
        Form& (*load)();   // Forms::get of that class
    };

    // The form of class F, created and loaded when it is not loaded.
    template <class F>
    static F& get() {
        (void)Registration<F>::registered;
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
    // Every form class that some code loads through get, one entry per class: the classes
    // register themselves when their program or library starts, so the list also holds
    // forms that nothing has opened yet.
    static std::vector<Kind> kinds();
    // Joins F to kinds without loading it: for a form that only a program's main opens.
    template <class F>
    static bool registerKind() {
        return Registration<F>::registered;
    }

private:
    template <class F>
    struct Registration {
        static const bool registered;
    };
    static bool addKind(const std::type_info& type, Form& (*load)());
    friend class Form;
    static Form* find(std::type_index type);
    static void add(std::type_index type, Form* form);
    static void remove(Form* form);
};

template <class F>
const bool Forms::Registration<F>::registered = Forms::addKind(typeid(F), []() -> Form& { return Forms::get<F>(); });

}  // namespace platform::ui

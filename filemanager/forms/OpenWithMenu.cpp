#include "OpenWithMenu.h"

#include "RuntimeErrorBox.h"

#include <QAction>
#include <QMenu>

namespace filemanager {

void ConnectOpenWithMenu(QMenu& menu, std::function<OpenWithFile()> selected) {
    const std::pair<const char*, OpenWithProgram> entries[] = {{"mnuExplorer", OpenWithProgram::Browser},
                                                               {"mnunote", OpenWithProgram::Notepad},
                                                               {"mnuwpad", OpenWithProgram::WordPad},
                                                               {"mnuWord", OpenWithProgram::Word}};
    for (QAction* action : menu.actions()) {
        for (const auto& [name, program] : entries) {
            if (action->objectName() != name) continue;
            QObject::connect(action, &QAction::triggered, &menu, [program = program, selected] {
                platform::ui::guarded([&] { OpenWith(program, selected()); });
            });
        }
    }
}

}  // namespace filemanager

#pragma once
// The steps with which the control's buttons start: they take the pressed control's rdir
// (the module state is shared by every control of the page), find the subject's last local
// folder, check the local path of the text box, log in and check that the control's remote
// folder can be entered. Each button runs its own selection of the steps in its own order.
#include <functional>
#include <string>

namespace filemanager {

class Kestra;

enum class ButtonEntry { Browse, Upload, Dnload };

class ButtonPrologue {
public:
    ButtonPrologue(Kestra& control, ButtonEntry entry) : control_(control), entry_(entry) {}

    // The scrambler, the stop flag, the hourglass and the button's event.
    void Start();
    // rdirText and the subject, archive, folder and site path of the control's rdir.
    void FolderSplit();
    // False (after the "Parameter Error" box) when subject, archive or folder is missing.
    bool ParameterCheck();
    // lastLocalDir from the subject's lldir; an empty text box takes it.
    void LastLocalFolder();
    // False when the text box's path is refused or does not exist (and is not created).
    bool LocalPathCheck();
    // The subject for an rdir that names none: the segment after "VL/", or the first course.
    void SubjectLookup();
    // Reads the subject's login and asks for a missing one; false ends the click.
    bool LoginStep();
    // Makes the control's remote folder current; false (after "Bad directory passed." and
    // a quiet login reset) ends the click.
    bool FolderCheck();
    // LoginStep, then FolderCheck, each through run(); on a refusal the pointers go back
    // to normal. False ends the click.
    bool LoginAndFolderSteps();

    // Runs one action of the click. A run-time error takes the entry's error route: Browse
    // ends the click (false); Upload and Dn Del Rn get a fresh FTP client and scrambler and
    // go on with the next action (true).
    bool run(const std::function<void()>& action);

    // The screen's pointer, and for Upload and Dn Del Rn the control's too.
    void hourglass();
    void defaultPointers();

    // The text box.
    std::string text() const;
    void setText(const std::string& text);

private:
    void errorRoute();
    const char* title() const;

    Kestra& control_;
    ButtonEntry entry_;
};

// The first non-empty course0 to course10 of the section "Vellumo"; "" when all are empty.
std::string FirstCourse();

}  // namespace filemanager

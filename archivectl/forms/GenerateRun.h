#pragma once
// The action of the site creation form's buttons in generate mode: the Generate run (cmdGo),
// which regenerates and uploads the pages of an existing archive, and the Preview (cmdView),
// which runs the same steps into the local mirror only and opens the viewer on it.
namespace archivectl {

class frmCreate;

// The whole action of cmdGo in generate mode: the common checks and connection, then the
// Generate run. Returns when the run has ended or stopped.
void GenerateRun(frmCreate& form);

// The action of cmdView: the blank checks, then cmdGo with previewMode set, then the viewer
// on the mirror, shown modally.
void PreviewRun(frmCreate& form);

}  // namespace archivectl

// The batch conversion: every chosen CATIA file of one folder imported
// without questions and saved as a host document of its own in a target
// folder, with a window over the run that can stop it. The host learns of
// each file through an observer, which it sets before the run.
#pragma once

#include <string>

#include "plugin/ui/batch_file_info.h"

extern "C" {

// What became of one file of the folder.
struct CatBatchFileReport {
    int index;           // the report's place in the run, from 0
    const char* path;
    int read;            // 1 when the file was imported (see cat_GetLastReadResult)
    int converted;       // 1 when its host document was saved
    const char* reason;  // why it was not converted; empty when it was
    const char* output;  // the saved host document; empty when none
};

// Called after each file, while the database still holds what came of it.
typedef void (*CatBatchObserver)(const CatBatchFileReport* report, void* user);

// The observer of the next runs; null for none.
void cat_SetBatchObserver(CatBatchObserver observer, void* user);

// Whether the next runs take the files of the source folder's subfolders
// too (each saved in the same subfolder of the target); 0 by default.
void cat_SetBatchSubfolders(int walk);

// What the last run passed over (files no batch of its kind takes: other
// CATIA documents, drawings, files of other programs), as one text cut to
// size; the number of files passed over.
int cat_GetBatchPassedOver(char* text, int size);

int mcxintf_ReadMulti();

}  // extern "C"

// The source folder, the files and the target folder the user chose; false
// when a dialog was cancelled. The files are those of the mode the select
// dialog showed at OK: the chosen candidates, and the files of that mode
// that cannot be converted, each with its reason.
struct MultiReadChoice {
    std::string source;
    std::string target;
    int mode = 0;
    CatiaFileList chosen;
    CatiaFileList refused;
    // The files no batch of the mode takes, each with its reason.
    CatiaFileList passed;
};
bool cat_ChooseMultiReadFiles(MultiReadChoice& choice);

void cat_ReadMultiFiles();

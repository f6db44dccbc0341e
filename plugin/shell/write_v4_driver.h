// The CATIA V4 write driver: the host's database saved as a V4 model file
// ("*.model") through the V4 service, with the target asked for when none
// is given, the ".model" extension made sure of, a replace question for an
// existing file and the model comment read from the comment file.
#pragma once

#include <string>

// Outcome of the last write, for the host program.
struct WriteDriverState {
    // 1 handed to the V4 service and the file is there; 0 refused,
    // cancelled or not written.
    int result = 0;
    std::string reason;
    // The file the export was asked to make (".model" made sure of).
    std::string target;

    void reset() { *this = WriteDriverState(); }
};

WriteDriverState& write_driver_state();

// The target with its ".model" extension: kept when the path ends in
// ".model" in any case, otherwise appended to the whole path.
std::string cat_V4ModelTarget(const std::string& path);
// The name handed to the V4 service: the target without its extension (the
// V4 side adds it).
std::string cat_V4ModelName(const std::string& target);

// The write. With a null or empty path the user chooses the file.
void cat_WriteV4File(const char* path);

// The comment reader the V4 service calls during a write: the lines of the
// comment file as comment lines of exactly 80 characters, one after the
// other (empty when comments are off or the file does not open).
void cat_ReadCommentFile(std::string& comment);

// The comment lines of a text: each line cut into pieces of at most 79
// characters, each piece padded with blanks to 80.
std::string cat_CommentLines(const std::string& text);

extern "C" {
int mcxintf_Write();
// The write of cat_WriteV4File with a path; the result as
// cat_GetLastWriteResult gives it.
int cat_DoExport(const char* path);
// The result of the last write (see WriteDriverState) and its reason,
// copied into the buffer when one is given.
int cat_GetLastWriteResult(char* why, int size);
}

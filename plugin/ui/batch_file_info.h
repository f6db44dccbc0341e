// A file of the batch conversion's source folder, classified: a CATIA V4
// file, a V5 document (part or product, with its release), or anything else,
// and whether this plug-in can convert it; when not, why.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct CCatiaFileInfo {
    static constexpr int kV4File = 0;
    static constexpr int kV5Document = 1;
    static constexpr int kOther = 2;

    // Classifies the file at path.
    explicit CCatiaFileInfo(std::string file_path);

    std::string path;
    int kind = kOther;
    // A ".CATProduct" (any case); set for a file of that name that is not a
    // readable document too, so that it is reported with the assemblies.
    bool product = false;
    bool supported = false;
    std::string release_text;  // "R<n>" for a V5 document, else empty
    int release_number = -1;
    // Why the file cannot be converted; empty when it is supported.
    std::string reason;
    // Set for a file no batch takes, and why ("drawings are not imported");
    // such a file is passed over, not counted as a failure. A file named as
    // a CATIA part or product is never passed over: when it does not read,
    // it failed.
    std::string passed_over;
};

using CatiaFileList = std::vector<std::shared_ptr<CCatiaFileInfo>>;

// Every entry of the folder that is not itself a folder, classified, in
// name order (the system's listing order is no order at all); with
// subfolders, those of every folder under it too (symbolic links to
// folders are not followed). A folder that cannot be listed gives nothing
// and the reason.
CatiaFileList ListFolderFiles(const std::string& folder, bool subfolders, std::string* why);

// "<n> <what> (<why>): <first name>[ and <k> more]" for each reason the
// files were passed over, joined by "; ", names taken from under folder.
std::string PassedOverText(const CatiaFileList& files, const std::string& folder);

#pragma once

class MySingleFolder;

// The thumbnail grids as the open-folders collection needs them. The grid controllers implement it; until they
// exist the collection uses this neutral one.
class FolderGrids {
public:
    virtual ~FolderGrids() = default;

    // Every open grid forgets the folder's items.
    virtual void removeFolderFromGrids(MySingleFolder& folder) {}
};

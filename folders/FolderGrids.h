#pragma once

class MySingleFolder;

// The thumbnail grids as the open-folders collection needs them; the application answers it from its grids.
class FolderGrids {
public:
    virtual ~FolderGrids() = default;

    // Every open grid forgets the folder's items.
    virtual void removeFolderFromGrids(MySingleFolder& folder) = 0;
};

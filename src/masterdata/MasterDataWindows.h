#pragma once

// Registers the master-data editors under their window names ("TfrmCountry",
// "TfrmUOM", ...): each is made for the row (nullptr: a new object), run modally and
// answers the saved object's id, Null when it was not closed with OK.
void RegisterMasterDataWindows();

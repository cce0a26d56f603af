#pragma once

// Registers the validators of the ten document classes, in their fixed order,
// with the registry of validator classes. Called once at start-up.
void RegisterDEDocumentValidators();

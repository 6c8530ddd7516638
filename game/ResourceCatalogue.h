#ifndef TOLVAK_RESOURCE_CATALOGUE_H
#define TOLVAK_RESOURCE_CATALOGUE_H

#include <cstddef>
#include <string>

// Every file of art and sound the game reads, under the label the game asks
// for it by. Loaded once, in this order, before the first screen.
enum class ResourceKind { Sprite, Sound, Music };

struct CatalogueEntry {
    ResourceKind kind;
    const char* label;
    const char* file;  // relative to the data folder
};

inline constexpr std::size_t CATALOGUE_SIZE = 79;
extern const CatalogueEntry RESOURCE_CATALOGUE[CATALOGUE_SIZE];

// Loads every entry; a file that fails costs only its own entry (its loader
// logs why) and the game goes on without it. Files are read from folder, the
// working directory when it is empty.
void loadResources(const std::string& folder = std::string());

#endif

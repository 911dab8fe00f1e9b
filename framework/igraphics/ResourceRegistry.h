// Resources compiled into the module (bitmaps, help files), addressed by resource number.
// The bytes are static data of the module; the registry only records where they are.
// tressel_add_resources() in Resources.cmake generates the tables and their registration.
#pragma once

#include <cstddef>

// Records the bytes of resource id (not copied: data must stay valid for the life of the
// process, as static data does). A later registration of the same id replaces the earlier one.
// A null data pointer with size 0 registers an empty resource. Any thread (static
// initialisation included).
void RegisterResource(int id, const unsigned char* data, std::size_t size);

// Looks up resource id. On success *pData and *pSize describe its bytes and true is returned;
// otherwise both are set to null / 0 and false is returned. Either pointer may be null.
// Any thread.
bool LookupResource(int id, const unsigned char** pData, std::size_t* pSize);

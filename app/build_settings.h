// Settings of the build: the product's store identifier and the address of its store page.
// CMake passes them in (TESSILO_STORE_ID, TESSILO_STORE_URL); these are the defaults.
#pragma once

#ifndef TESSILO_STORE_ID
#define TESSILO_STORE_ID "com.tallowbyte.tessilo"
#endif
#ifndef TESSILO_STORE_URL
#define TESSILO_STORE_URL "https://tallowbyte.example/tessilo"
#endif

/// The store identifier given to the rating prompt.
inline constexpr const char* kTSStoreIdentifier = TESSILO_STORE_ID;
/// The store page attached to social posts and opened by the rating prompt.
inline constexpr const char* kTSStorePageURL = TESSILO_STORE_URL;

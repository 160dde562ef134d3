#pragma once

#include <QtCore/QString>

// How camera and lens names are shown: without the maker's word written twice, and without a repeated
// maker prefix in front of a lens or model name. Stateless; safe from any thread.
namespace CameraNames {

// A camera's make and model joined with a space ("PENTAX K-1", "Nikon Corporation NIKON D850"), shortened
// by the first matching row of a prefix table ("Pentax K-1", "Nikon Corporation D850").
[[nodiscard]] QString displayOptimizedModelMake(const QString& makeAndModel);

// The text without a leading part that repeats the prefix, cut only at a word boundary, with its first
// character made upper case: "Canon EF 50mm" with prefix "Canon" or "Canon Inc." gives "EF 50mm".
[[nodiscard]] QString cleanedFromDuplicatePrefix(const QString& text, const QString& prefix);

// The first character in upper case, the rest unchanged.
[[nodiscard]] QString cpitalizedFirstChar(const QString& text);

}   // namespace CameraNames

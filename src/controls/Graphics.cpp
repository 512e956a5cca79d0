// Plain drawing types of the windowless controls. User-interface thread (no shared state).
#include "Graphics.h"

#include <algorithm>

// Bounds(10, 20, 30, 5) is {10,20,40,25}.
TRect Bounds(int ALeft, int ATop, int AWidth, int AHeight) {
    return TRect{ALeft, ATop, ALeft + AWidth, ATop + AHeight};
}

// Rectangles that do not overlap give the default empty rectangle. For example, {0,0,5,5} with
// {10,10,20,20} would give {10,10,5,5}, which becomes {0,0,0,0}.
TRect Intersect(const TRect& A, const TRect& B) {
    TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
            std::min(A.Bottom, B.Bottom)};
    if (r.IsEmpty()) return TRect{};
    return r;
}

// An empty rectangle adds nothing, so it cannot stretch the union out to the origin.
TRect Union(const TRect& A, const TRect& B) {
    if (A.IsEmpty()) return B;
    if (B.IsEmpty()) return A;
    return TRect{std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
                 std::max(A.Bottom, B.Bottom)};
}

TRect Offset(const TRect& A, int ADx, int ADy) {
    return TRect{A.Left + ADx, A.Top + ADy, A.Right + ADx, A.Bottom + ADy};
}

// Positive amounts grow the rectangle on every side and negative ones shrink it.
TRect Inflate(const TRect& A, int ADx, int ADy) {
    return TRect{A.Left - ADx, A.Top - ADy, A.Right + ADx, A.Bottom + ADy};
}

// Negative sizes become 0, giving an empty image with no pixels.
TImage::TImage(int AWidth, int AHeight, uint32_t AFill)
    : FWidth(std::max(AWidth, 0)), FHeight(std::max(AHeight, 0)),
      FPixels(static_cast<size_t>(FWidth) * FHeight, AFill) {}

void TImage::MakeColorTransparent(TColor AColor) {
    // Pixels are 0xAARRGGBB; AColor has red in the lowest byte.
    const uint32_t rgb = ((AColor & 0xFF) << 16) | (AColor & 0xFF00) | ((AColor >> 16) & 0xFF);
    for (uint32_t& p : FPixels)
        if ((p & 0x00FFFFFF) == rgb) p = 0;
}

TImage FadedImage(const TImage& ASource) {
    TImage result = ASource;
    if (ASource.ColorType() == 3) return result;
    uint32_t* p = result.Data();
    const size_t n = static_cast<size_t>(result.Width()) * result.Height();
    for (size_t i = 0; i < n; ++i) {
        // Each alpha value is divided by 3, so opaque 255 becomes 85 and colours keep their
        // values.
        const uint32_t alpha = (p[i] >> 24) / 3;
        p[i] = (alpha << 24) | (p[i] & 0x00FFFFFF);
    }
    return result;
}

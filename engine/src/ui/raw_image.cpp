/*
 * Emits one quad covering the whole rect, or an empty mesh when there is no RectTransform.
 */
#include "engine/ui/raw_image.h"

#include "engine/ui/rect_transform.h"

namespace engine {

void RawImage::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  if (RectTransform* rt = rectTransform()) vh.AddQuad(rt->rect(), color, uvRect);
}

}  // namespace engine

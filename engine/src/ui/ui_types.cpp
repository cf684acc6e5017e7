/*
 * Describes the interface types as data, so that components can be set up by type and field name.
 * RegisterUiTypes is the entry point: it gives the registry the names of enum values, the fields
 * of small value records and the fields of each component, then hands LoadFont to the resource
 * loader for two font extensions. Enums and records are registered ahead of the components whose
 * fields use them. The two table helpers hold the fields that several components share. The
 * strings are independent of the C++ identifiers, so renaming a member leaves its string, and data
 * that uses it, unchanged.
 */
#include "engine/ui/ui_types.h"

#include "engine/scene/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/vertical_layout_group.h"
#include "engine/ui/world_text.h"

namespace engine {

namespace {

// Returned by value and merged with Include into the tables of Image, RawImage and Text, so a
// field added here appears in all three. WorldText does not include it and lists its own color.
FieldTable<Graphic> GraphicFields() {
  return FieldTable<Graphic>()
      .Field("color", &Graphic::color)
      .Field("raycastTarget", &Graphic::raycastTarget);
}

// Merged into the tables of Button, Toggle, Dropdown and InputField. A name added here must not be
// one that any of those four already lists for itself, such as the "graphic" of Toggle.
FieldTable<Selectable> SelectableFields() {
  return FieldTable<Selectable>()
      .Field("interactable", &Selectable::interactable)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("colors", &Selectable::colors);
}

// Builds a font from the bytes of a whole file. A failure gives a null pointer with the reason in
// *error, which is written without a check, so the caller must pass a valid string. On success
// *error is left as it was.
std::shared_ptr<Asset> LoadFont(const AssetSource& src, std::string* error) {
  // A font file is treated as a single asset, so a request for a named part of it is refused
  // before the bytes are parsed.
  if (!src.sub.empty()) {
    *error = "no sub-asset '" + src.sub + "' in a font file";
    return nullptr;
  }
  // The parser's reason goes to a string of its own, so that it can be put behind a prefix that
  // says what kind of file failed.
  std::string why;
  auto f = Font::FromBytes(src.bytes, &why);
  if (!f) *error = "not a readable font: " + why;
  return f;
}

}  // namespace

// Field is given a pointer to a data member, so no method of the component takes part in it.
// Property is given a getter and a setter, and is used where the value sits behind methods or
// needs converting. The lambdas capture nothing; they work only on the object they are passed.
void RegisterUiTypes(ComponentRegistry& r) {
  // Each pair ties a name to an enumerator, so neither the order of the pairs nor the enumerator's
  // number matters to the mapping. An enumerator added to one of these enums needs a pair here
  // before it can be named in data.
  r.RegisterEnum<RenderMode>({{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                              {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera}});
  r.RegisterEnum<ScaleMode>({{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                             {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}});
  r.RegisterEnum<ScreenMatchMode>({{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                                   {"Expand", ScreenMatchMode::Expand},
                                   {"Shrink", ScreenMatchMode::Shrink}});
  // The order of the pairs carries no meaning here, but WorldText::Settings counts on the numbers
  // of this enum running row by row, three to a row: 7 splits into row 2 and column 1, which is
  // LowerCenter.
  r.RegisterEnum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                              {"UpperCenter", TextAnchor::UpperCenter},
                              {"UpperRight", TextAnchor::UpperRight},
                              {"MiddleLeft", TextAnchor::MiddleLeft},
                              {"MiddleCenter", TextAnchor::MiddleCenter},
                              {"MiddleRight", TextAnchor::MiddleRight},
                              {"LowerLeft", TextAnchor::LowerLeft},
                              {"LowerCenter", TextAnchor::LowerCenter},
                              {"LowerRight", TextAnchor::LowerRight}});
  r.RegisterEnum<FontStyle>({{"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}});
  r.RegisterEnum<HorizontalWrapMode>(
      {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
  // The name "Overflow" also stands in the horizontal list above. Each list belongs to its own
  // enum type, so the two are separate values.
  r.RegisterEnum<VerticalWrapMode>(
      {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}});
  r.RegisterEnum<ImageType>({{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
  r.RegisterEnum<FillMethod>({{"Horizontal", FillMethod::Horizontal},
                              {"Vertical", FillMethod::Vertical},
                              {"Radial360", FillMethod::Radial360}});
  r.RegisterEnum<MovementType>({{"Unrestricted", MovementType::Unrestricted},
                                {"Elastic", MovementType::Elastic},
                                {"Clamped", MovementType::Clamped}});
  r.RegisterEnum<ContentType>(
      {{"Standard", ContentType::Standard}, {"Password", ContentType::Password}});
  r.RegisterEnum<FitMode>(
      {{"Unconstrained", FitMode::Unconstrained}, {"PreferredSize", FitMode::PreferredSize}});

  // Records are plain values held inside a component's field. They have a name and a field table
  // like a component, but go through RegisterRecord because they are not components themselves.
  r.RegisterRecord<ColorBlock>("ColorBlock",
                               FieldTable<ColorBlock>()
                                   .Field("normalColor", &ColorBlock::normalColor)
                                   .Field("pressedColor", &ColorBlock::pressedColor)
                                   .Field("disabledColor", &ColorBlock::disabledColor)
                                   .Field("colorMultiplier", &ColorBlock::colorMultiplier));
  r.RegisterRecord<RectOffset>("RectOffset", FieldTable<RectOffset>()
                                                 .Field("left", &RectOffset::left)
                                                 .Field("right", &RectOffset::right)
                                                 .Field("top", &RectOffset::top)
                                                 .Field("bottom", &RectOffset::bottom));
  r.RegisterRecord<OptionData>(
      "OptionData",
      FieldTable<OptionData>().Field("text", &OptionData::text).Field("image", &OptionData::image));

  // All five values go through the accessors, the same setters that VerticalLayoutGroup::SetLayout
  // calls, so data and layout code change a rectangle in the same way.
  r.Register<RectTransform>(
      "RectTransform",
      FieldTable<RectTransform>()
          .Property<Vector2>(
              "anchorMin", [](const RectTransform& t) { return t.anchorMin(); },
              [](RectTransform& t, Vector2 v) { t.SetAnchorMin(v); })
          .Property<Vector2>(
              "anchorMax", [](const RectTransform& t) { return t.anchorMax(); },
              [](RectTransform& t, Vector2 v) { t.SetAnchorMax(v); })
          .Property<Vector2>(
              "pivot", [](const RectTransform& t) { return t.pivot(); },
              [](RectTransform& t, Vector2 v) { t.SetPivot(v); })
          .Property<Vector2>(
              "anchoredPosition", [](const RectTransform& t) { return t.anchoredPosition(); },
              [](RectTransform& t, Vector2 v) { t.SetAnchoredPosition(v); })
          .Property<Vector2>(
              "sizeDelta", [](const RectTransform& t) { return t.sizeDelta(); },
              [](RectTransform& t, Vector2 v) { t.SetSizeDelta(v); }));
  // passPointerToWorld decides whether the canvas counts when UiSystem::Raycast is asked for
  // blocking targets only: canvases that pass the pointer on are skipped then.
  r.Register<Canvas>("Canvas", FieldTable<Canvas>()
                                   .Field("renderMode", &Canvas::renderMode)
                                   .Field("worldCamera", &Canvas::worldCamera)
                                   .Field("planeDistance", &Canvas::planeDistance)
                                   .Field("passPointerToWorld", &Canvas::passPointerToWorld)
                                   .Field("sortingOrder", &Canvas::sortingOrder));
  r.Register<CanvasScaler>(
      "CanvasScaler", FieldTable<CanvasScaler>()
                          .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
                          .Field("scaleFactor", &CanvasScaler::scaleFactor)
                          .Field("referenceResolution", &CanvasScaler::referenceResolution)
                          .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
                          .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
                          .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit));
  // The fill fields are listed whatever the type is, so an image set to Simple still carries them
  // as data.
  r.Register<Image>("Image", FieldTable<Image>()
                                 .Include(GraphicFields())
                                 .Field("sprite", &Image::sprite)
                                 .Field("type", &Image::type)
                                 .Field("fillMethod", &Image::fillMethod)
                                 .Field("fillOrigin", &Image::fillOrigin)
                                 .Field("fillAmount", &Image::fillAmount)
                                 .Field("preserveAspect", &Image::preserveAspect));
  r.Register<RawImage>("RawImage", FieldTable<RawImage>()
                                       .Include(GraphicFields())
                                       .Field("texture", &RawImage::texture)
                                       .Field("uvRect", &RawImage::uvRect));
  r.Register<Text>("Text", FieldTable<Text>()
                               .Include(GraphicFields())
                               .Field("text", &Text::text)
                               .Field("font", &Text::font)
                               .Field("fontSize", &Text::fontSize)
                               .Field("fontStyle", &Text::fontStyle)
                               .Field("alignment", &Text::alignment)
                               .Field("horizontalOverflow", &Text::horizontalOverflow)
                               .Field("verticalOverflow", &Text::verticalOverflow)
                               .Field("supportRichText", &Text::supportRichText)
                               .Field("lineSpacing", &Text::lineSpacing));
  // In WorldText::Settings the alignment replaces the column of the anchor and leaves its row:
  // anchor 8 with alignment 0 gives 8 / 3 * 3 + 0 = 6, the lower left. Values outside 0 to 2 are
  // clamped there.
  r.RegisterEnum<WorldTextAlignment>({{"Left", WorldTextAlignment::Left},
                                      {"Center", WorldTextAlignment::Center},
                                      {"Right", WorldTextAlignment::Right}});
  // Text, font, sizes, anchor and alignment can be plain fields because WorldText::Emit compares
  // what it derives from them with its cached layout and lays out again on a difference. The
  // colour is applied per vertex and needs no new layout. The sorting layer is set by name through
  // its methods.
  r.Register<WorldText>(
      "WorldText", FieldTable<WorldText>()
                       .Field("text", &WorldText::text)
                       .Field("font", &WorldText::font)
                       .Field("fontSize", &WorldText::fontSize)
                       .Field("characterSize", &WorldText::characterSize)
                       .Field("anchor", &WorldText::anchor)
                       .Field("alignment", &WorldText::alignment)
                       .Field("color", &WorldText::color)
                       .Property<std::string>(
                           "sortingLayerName", [](const WorldText& t) { return t.sortingLayerName(); },
                           [](WorldText& t, std::string n) { t.SetSortingLayerName(n); })
                       .Field("sortingOrder", &WorldText::sortingOrder));
  r.Register<Button>("Button", FieldTable<Button>().Include(SelectableFields()));
  // isOn uses the setter that does not notify, so loading a stored state is not reported as a
  // change made by the user.
  r.Register<Toggle>("Toggle", FieldTable<Toggle>()
                                   .Include(SelectableFields())
                                   .Field("graphic", &Toggle::graphic)
                                   .Property<bool>(
                                       "isOn", [](const Toggle& t) { return t.isOn(); },
                                       [](Toggle& t, bool v) { t.SetIsOnWithoutNotify(v); }));
  // value is passed on unchecked, so any limit against the number of options is up to
  // SetValueWithoutNotify. Like isOn of Toggle, it is set without notifying.
  r.Register<Dropdown>("Dropdown", FieldTable<Dropdown>()
                                       .Include(SelectableFields())
                                       .Field("captionText", &Dropdown::captionText)
                                       .Field("options", &Dropdown::options)
                                       .Field("itemHeight", &Dropdown::itemHeight)
                                       .Field("itemFontSize", &Dropdown::itemFontSize)
                                       .Field("listColor", &Dropdown::listColor)
                                       .Field("itemTextColor", &Dropdown::itemTextColor)
                                       .Property<int>(
                                           "value", [](const Dropdown& d) { return d.value(); },
                                           [](Dropdown& d, int v) { d.SetValueWithoutNotify(v); }));
  // asteriskChar is a single char in the component but a string in data. The setter keeps the
  // first char, so "#x" stores '#', and an empty string falls back to '*', which also keeps s[0]
  // from being read when there is none.
  r.Register<InputField>(
      "InputField",
      FieldTable<InputField>()
          .Include(SelectableFields())
          .Field("textComponent", &InputField::textComponent)
          .Field("placeholder", &InputField::placeholder)
          .Field("contentType", &InputField::contentType)
          .Field("characterLimit", &InputField::characterLimit)
          .Property<std::string>(
              "asteriskChar", [](const InputField& f) { return std::string(1, f.asteriskChar); },
              [](InputField& f, std::string s) { f.asteriskChar = s.empty() ? '*' : s[0]; })
          .Property<std::string>(
              "text", [](const InputField& f) { return f.text(); },
              [](InputField& f, std::string s) { f.SetTextWithoutNotify(s); }));
  r.Register<ScrollRect>("ScrollRect",
                         FieldTable<ScrollRect>()
                             .Field("content", &ScrollRect::content)
                             .Field("viewport", &ScrollRect::viewport)
                             .Field("horizontal", &ScrollRect::horizontal)
                             .Field("vertical", &ScrollRect::vertical)
                             .Field("movementType", &ScrollRect::movementType)
                             .Field("elasticity", &ScrollRect::elasticity)
                             .Field("inertia", &ScrollRect::inertia)
                             .Field("decelerationRate", &ScrollRect::decelerationRate));
  // Registered without a field table: there is nothing to set on it from here, and adding it by
  // name is enough.
  r.Register<RectMask2D>("RectMask2D");
  // childForceExpandWidth has an effect only together with childControlWidth; without that,
  // SetLayout keeps each child's current width.
  r.Register<VerticalLayoutGroup>(
      "VerticalLayoutGroup",
      FieldTable<VerticalLayoutGroup>()
          .Field("padding", &VerticalLayoutGroup::padding)
          .Field("spacing", &VerticalLayoutGroup::spacing)
          .Field("childAlignment", &VerticalLayoutGroup::childAlignment)
          .Field("childControlWidth", &VerticalLayoutGroup::childControlWidth)
          .Field("childControlHeight", &VerticalLayoutGroup::childControlHeight)
          .Field("childForceExpandWidth", &VerticalLayoutGroup::childForceExpandWidth));
  // A negative preferred size means unset, and VerticalLayoutGroup::PreferredSize then looks
  // further. Zero is a real size. Neither value nor ignoreLayout counts while the element is
  // disabled.
  r.Register<LayoutElement>("LayoutElement",
                            FieldTable<LayoutElement>()
                                .Field("ignoreLayout", &LayoutElement::ignoreLayout)
                                .Field("preferredWidth", &LayoutElement::preferredWidth)
                                .Field("preferredHeight", &LayoutElement::preferredHeight));
  r.Register<ContentSizeFitter>("ContentSizeFitter",
                                FieldTable<ContentSizeFitter>()
                                    .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
                                    .Field("verticalFit", &ContentSizeFitter::verticalFit));
  // Both extensions share one loader, since LoadFont judges a file by its bytes and never looks at
  // the extension.
  Resources::RegisterLoader(".ttf", &LoadFont);
  Resources::RegisterLoader(".otf", &LoadFont);
}

}  // namespace engine

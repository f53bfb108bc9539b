import type { alternate_barcode, barcode_alias, brand, category, product, product_family, subcategory } from '../records'
import { deepFreeze } from '../plainData'

/**
 * The demo's grocery catalogue: 4 brands, 8 categories, 16 subcategories,
 * 32 product families and 44 products. Rows are written compactly and
 * expanded once; a product takes its brand, category and subcategory from
 * its family, so the names can never disagree.
 */

const BRAND_ROWS: [number, string, string, string][] = [
  [1, 'Granmoor Foods', 'GM', 'Premium quality farm-direct basmati rice, pulses, stone-ground flours, and natural sweeteners.'],
  [2, 'Pelaro Tea & Spices', 'PT', 'Heritage black and green teas, authentic aromatic recipe mixes, and hand-selected whole and ground spices.'],
  [3, 'Ovanti Dairy & Oils', 'OV', 'Wholesome UHT dairy milk, fresh table butter, pure banaspati ghee, and premium refined edible cooking oils.'],
  [4, 'Brixel & Care', 'BX', 'Household hygiene essentials, antibacterial beauty soaps, herbal hair care, and powerful laundry detergents.'],
]

const CATEGORY_ROWS: [number, string, string, string][] = [
  [1, 'Grains & Staples', 'CAT-GRN', 'Staple long-grain basmati rice and wholesome organic lentils and pulses.'],
  [2, 'Flours & Baking', 'CAT-FLR', 'Traditional chakki whole wheat atta, super fine maida, and pure white sugars.'],
  [3, 'Beverages & Refreshments', 'CAT-BEV', 'Rich amber black teas, fragrant green kahwa, syrups, and fruit juices.'],
  [4, 'Dairy & Breakfast', 'CAT-DRY', 'Farm-pure UHT full cream milk, dairy cream, salted table butter, and spreads.'],
  [5, 'Cooking Oils & Ghee', 'CAT-OIL', 'Aromatic pure banaspati ghee, desi cow ghee, canola, and sunflower cooking oils.'],
  [6, 'Spices & Seasonings', 'CAT-SPC', 'Authentic Pakistani biryani and nihari recipe mixes, turmeric, and Kashmiri red chili.'],
  [7, 'Personal Care & Hygiene', 'CAT-PC', 'Nourishing beauty soaps, antibacterial bars, and herbal anti-dandruff shampoos.'],
  [8, 'Laundry & Household Cleaning', 'CAT-HME', 'High-power washing powders, automatic machine detergents, dishwashing gels, and surface cleaners.'],
]

const SUBCATEGORY_ROWS: [number, number, string, string, string][] = [
  [1, 1, 'Basmati Rice', 'SUB-RICE', 'Long-grain kernel and sella basmati rice'],
  [2, 1, 'Pulses & Daal', 'SUB-DAAL', 'Chana, masoor, and moong pulses'],
  [3, 2, 'Wheat Flour & Atta', 'SUB-ATTA', 'Chakki whole wheat atta and fine maida'],
  [4, 2, 'Sugar & Sweeteners', 'SUB-SUG', 'Refined white crystal sugar and desi shakkar'],
  [5, 3, 'Black & Green Tea', 'SUB-TEA', 'Danedar black tea and royal green tea kahwa'],
  [6, 3, 'Cold Drinks & Juices', 'SUB-JUC', 'Traditional rose syrup and fruit juices'],
  [7, 4, 'UHT Milk & Cream', 'SUB-MLK', 'Full cream homogenized milk and dairy cream'],
  [8, 4, 'Butter & Spreads', 'SUB-BTR', 'Salted table butter and chocolate spreads'],
  [9, 5, 'Banaspati Ghee', 'SUB-GHEE', 'Vegetable banaspati and pure desi cow ghee'],
  [10, 5, 'Edible Cooking Oils', 'SUB-OIL', 'Refined canola and sunflower cooking oils'],
  [11, 6, 'Specialty Recipe Mixes', 'SUB-MIX', 'Biryani, Nihari, and Karahi recipe mixes'],
  [12, 6, 'Ground & Whole Spices', 'SUB-GRN', 'Kashmiri lal mirch and golden turmeric powder'],
  [13, 7, 'Beauty & Bath Soaps', 'SUB-SOP', 'Floral beauty soaps and antibacterial soap bars'],
  [14, 7, 'Hair Care & Shampoos', 'SUB-SHM', 'Anti-dandruff herbal and silky shine shampoos'],
  [15, 8, 'Washing Powders & Detergents', 'SUB-DET', 'Ultra white washing powders and machine detergents'],
  [16, 8, 'Surface Cleaners & Dishwash', 'SUB-CLN', 'Dishwashing liquid gels and disinfectant surface cleaners'],
]

// [id, subcategory, brand, name, code]; the category follows from the subcategory.
const FAMILY_ROWS: [number, number, number, string, string][] = [
  [1, 1, 1, 'Granmoor Super Basmati Rice', 'FAM-GM-SBR'],
  [2, 1, 1, 'Granmoor Kainat 1121 Sella Rice', 'FAM-GM-KSR'],
  [3, 2, 1, 'Granmoor Premium Dal Chana', 'FAM-GM-DCH'],
  [4, 2, 1, 'Granmoor Washed Dal Masoor', 'FAM-GM-DMS'],
  [5, 3, 1, 'Granmoor Chakki Whole Wheat Atta', 'FAM-GM-WWA'],
  [6, 3, 1, 'Granmoor Super Fine Maida', 'FAM-GM-SFM'],
  [7, 4, 1, 'Granmoor Refined White Sugar', 'FAM-GM-RWS'],
  [8, 4, 1, 'Granmoor Pure Desi Shakkar', 'FAM-GM-PDS'],
  [9, 5, 2, 'Pelaro Gold Danedar Tea', 'FAM-PT-GDT'],
  [10, 5, 2, 'Pelaro Royal Peshawari Green Tea Kahwa', 'FAM-PT-PGT'],
  [11, 6, 2, 'Pelaro Traditional Rooh-e-Sharbat Syrup', 'FAM-PT-RSS'],
  [12, 6, 2, 'Pelaro Pure Mango Nectar Fruit Juice', 'FAM-PT-PMN'],
  [13, 7, 3, 'Ovanti Pure UHT Full Cream Milk', 'FAM-OV-UHT'],
  [14, 7, 3, 'Ovanti Fresh Heavy Dairy Cream', 'FAM-OV-HDC'],
  [15, 8, 3, 'Ovanti Traditional Salted Table Butter', 'FAM-OV-STB'],
  [16, 8, 3, 'Ovanti Rich Hazelnut & Cocoa Spread', 'FAM-OV-HCS'],
  [17, 9, 3, 'Ovanti Premium Banaspati Ghee (Poly Pouch)', 'FAM-OV-PBG'],
  [18, 9, 3, 'Ovanti Pure Desi Cow Ghee (Tin)', 'FAM-OV-DCG'],
  [19, 10, 3, 'Ovanti Gold Canola Cooking Oil', 'FAM-OV-CAN'],
  [20, 10, 3, 'Ovanti SunPure Refined Sunflower Oil', 'FAM-OV-SFO'],
  [21, 11, 2, 'Pelaro Special Bombay Biryani Masala', 'FAM-PT-BBM'],
  [22, 11, 2, 'Pelaro Nihari & Haleem Recipe Spice Mix', 'FAM-PT-NHM'],
  [23, 12, 2, 'Pelaro Pure Kashmiri Lal Mirch Powder', 'FAM-PT-KLM'],
  [24, 12, 2, 'Pelaro Golden Turmeric Haldi Powder', 'FAM-PT-GTH'],
  [25, 13, 4, 'Brixel Floral Glow Beauty Soap', 'FAM-BX-FGB'],
  [26, 13, 4, 'Brixel Total Antibacterial Health Soap', 'FAM-BX-TAH'],
  [27, 14, 4, 'Brixel Anti-Dandruff Herbal Shampoo', 'FAM-BX-ADH'],
  [28, 14, 4, 'Brixel Silky Shine Smooth Shampoo', 'FAM-BX-SSS'],
  [29, 15, 4, 'Brixel Ultra White Washing Powder', 'FAM-BX-UWW'],
  [30, 15, 4, 'Brixel Matic Front & Top Load Detergent', 'FAM-BX-MTD'],
  [31, 16, 4, 'Brixel Lemon Power Dishwashing Liquid Gel', 'FAM-BX-LDG'],
  [32, 16, 4, 'Brixel Citrus Floor & Surface Disinfectant', 'FAM-BX-CFD'],
]

type PackRow = [barcode: string, multiplier: number, label: string]

// [id, family, name, sku, barcode, unit, fractional, cost, selling, wholesale, stock, min, image number, pack barcode]
type ProductRow = [number, number, string, string, string, string, boolean, number, number, number, number, number, number, PackRow?]

const PRODUCT_ROWS: ProductRow[] = [
  [1, 1, 'Granmoor Super Basmati Rice 1 kg', 'GM-SBR-01KG', '896400100101', 'kg', true, 340, 410, 375, 120, 25, 1, ['896400100199', 10, 'Master Carton (10x1kg)']],
  [2, 1, 'Granmoor Super Basmati Rice 5 kg', 'GM-SBR-05KG', '896400100105', 'bag', false, 1650, 1990, 1820, 45, 10, 2],
  [3, 1, 'Granmoor Super Basmati Rice 10 kg', 'GM-SBR-10KG', '896400100110', 'sack', false, 3200, 3850, 3550, 25, 5, 3],
  [4, 2, 'Granmoor Kainat 1121 Sella Rice 1 kg', 'GM-KSR-01KG', '896400100201', 'kg', true, 310, 380, 345, 90, 20, 4],
  [5, 2, 'Granmoor Kainat 1121 Sella Rice 5 kg', 'GM-KSR-05KG', '896400100205', 'bag', false, 1500, 1820, 1650, 35, 8, 5],
  [6, 3, 'Granmoor Premium Dal Chana 1 kg', 'GM-DCH-01KG', '896400100301', 'kg', true, 210, 260, 235, 80, 15, 6],
  [7, 4, 'Granmoor Washed Dal Masoor 1 kg', 'GM-DMS-01KG', '896400100401', 'kg', true, 250, 310, 280, 75, 15, 7],
  [8, 5, 'Granmoor Chakki Whole Wheat Atta 5 kg', 'GM-WWA-05KG', '896400100505', 'bag', false, 650, 750, 700, 50, 12, 8, ['896400100599', 4, 'Wholesale Bundle (4x5kg)']],
  [9, 5, 'Granmoor Chakki Whole Wheat Atta 10 kg', 'GM-WWA-10KG', '896400100510', 'bag', false, 1250, 1450, 1350, 40, 10, 9],
  [10, 6, 'Granmoor Super Fine Maida 1 kg', 'GM-SFM-01KG', '896400100601', 'kg', true, 130, 160, 145, 65, 12, 10],
  [11, 7, 'Granmoor Refined White Sugar 1 kg', 'GM-RWS-01KG', '896400100701', 'kg', true, 140, 160, 150, 150, 30, 11],
  [12, 7, 'Granmoor Refined White Sugar 5 kg', 'GM-RWS-05KG', '896400100705', 'bag', false, 680, 780, 730, 45, 10, 12],
  [13, 8, 'Granmoor Pure Desi Shakkar 1 kg', 'GM-PDS-01KG', '896400100801', 'kg', true, 180, 220, 195, 55, 10, 13],
  [14, 9, 'Pelaro Gold Danedar Tea 450g', 'PT-GDT-450G', '896400200145', 'pack', false, 680, 780, 730, 85, 20, 14, ['896400200198', 24, 'Master Carton (24x450g)']],
  [15, 9, 'Pelaro Gold Danedar Tea 900g', 'PT-GDT-900G', '896400200190', 'pack', false, 1320, 1520, 1420, 40, 10, 15],
  [16, 10, 'Pelaro Royal Peshawari Green Tea Kahwa 250g', 'PT-PGT-250G', '896400200225', 'pack', false, 290, 350, 320, 60, 12, 16],
  [17, 11, 'Pelaro Traditional Rooh-e-Sharbat Syrup 800ml', 'PT-RSS-800M', '896400200380', 'bottle', false, 320, 390, 355, 70, 15, 17],
  [18, 12, 'Pelaro Pure Mango Nectar Fruit Juice 1 Litre', 'PT-PMN-01L', '896400200401', 'pack', false, 220, 280, 250, 95, 20, 18],
  [19, 21, 'Pelaro Special Bombay Biryani Masala 50g', 'PT-BBM-50G', '896400200550', 'box', false, 100, 130, 112, 140, 30, 31, ['896400200599', 12, 'Outer Box (12x50g)']],
  [20, 22, 'Pelaro Nihari & Haleem Recipe Spice Mix 50g', 'PT-NHM-50G', '896400200650', 'box', false, 100, 130, 112, 110, 25, 32],
  [21, 23, 'Pelaro Pure Kashmiri Lal Mirch Powder 200g', 'PT-KLM-200G', '896400200720', 'pack', false, 250, 320, 280, 90, 18, 33],
  [22, 24, 'Pelaro Golden Turmeric Haldi Powder 200g', 'PT-GTH-200G', '896400200820', 'pack', false, 190, 240, 215, 95, 18, 34],
  [23, 13, 'Ovanti Pure UHT Full Cream Milk 1 Litre', 'OV-UHT-01L', '896400300101', 'pack', false, 235, 270, 250, 220, 40, 19, ['896400300199', 12, 'Master Carton (12x1L)']],
  [24, 13, 'Ovanti Pure UHT Full Cream Milk 250ml', 'OV-UHT-250M', '896400300125', 'pack', false, 65, 80, 72, 160, 35, 20],
  [25, 14, 'Ovanti Fresh Heavy Dairy Cream 200ml', 'OV-HDC-200M', '896400300220', 'pack', false, 150, 180, 162, 80, 18, 21],
  [26, 15, 'Ovanti Traditional Salted Table Butter 200g', 'OV-STB-200G', '896400300320', 'pack', false, 285, 340, 310, 65, 15, 22],
  [27, 16, 'Ovanti Rich Hazelnut & Cocoa Spread 350g', 'OV-HCS-350G', '896400300435', 'jar', false, 520, 650, 580, 50, 10, 23],
  [28, 17, 'Ovanti Premium Banaspati Ghee 1 kg Pouch', 'OV-PBG-01L', '896400300501', 'pouch', false, 460, 520, 490, 110, 25, 24, ['896400300599', 16, 'Master Carton (16x1kg)']],
  [29, 17, 'Ovanti Premium Banaspati Ghee 5 kg Tin', 'OV-PBG-05L', '896400300505', 'tin', false, 2250, 2550, 2400, 40, 8, 25],
  [30, 18, 'Ovanti Pure Desi Cow Ghee 1 kg Tin', 'OV-DCG-01L', '896400300601', 'tin', false, 2050, 2400, 2200, 30, 6, 26],
  [31, 19, 'Ovanti Gold Canola Cooking Oil 1 Litre Pouch', 'OV-CAN-01L', '896400300701', 'pouch', false, 480, 540, 505, 130, 30, 27],
  [32, 19, 'Ovanti Gold Canola Cooking Oil 5 Litre Bottle', 'OV-CAN-05L', '896400300705', 'bottle', false, 2350, 2650, 2480, 35, 8, 28],
  [33, 20, 'Ovanti SunPure Refined Sunflower Oil 1 Litre Pouch', 'OV-SFO-01L', '896400300801', 'pouch', false, 490, 550, 515, 120, 25, 29],
  [34, 20, 'Ovanti SunPure Refined Sunflower Oil 5 Litre Bottle', 'OV-SFO-05L', '896400300805', 'bottle', false, 2400, 2700, 2520, 32, 7, 30],
  [35, 25, 'Brixel Floral Glow Beauty Soap 140g', 'BX-FGB-140G', '896400400114', 'bar', false, 100, 130, 112, 180, 40, 35, ['896400400199', 4, 'Value Bundle (Pack of 4)']],
  [36, 26, 'Brixel Total Antibacterial Health Soap 125g', 'BX-TAH-125G', '896400400212', 'bar', false, 95, 125, 108, 170, 35, 36],
  [37, 27, 'Brixel Anti-Dandruff Herbal Shampoo 360ml', 'BX-ADH-360M', '896400400336', 'bottle', false, 470, 580, 520, 75, 15, 37],
  [38, 27, 'Brixel Anti-Dandruff Herbal Shampoo 180ml', 'BX-ADH-180M', '896400400318', 'bottle', false, 260, 320, 285, 90, 18, 38],
  [39, 28, 'Brixel Silky Shine Smooth Shampoo 360ml', 'BX-SSS-360M', '896400400436', 'bottle', false, 470, 580, 520, 70, 15, 39],
  [40, 29, 'Brixel Ultra White Washing Powder 1 kg', 'BX-UWW-01KG', '896400400501', 'pack', false, 460, 540, 495, 130, 25, 40],
  [41, 29, 'Brixel Ultra White Washing Powder 3 kg', 'BX-UWW-03KG', '896400400503', 'bag', false, 1320, 1550, 1420, 45, 10, 41],
  [42, 30, 'Brixel Matic Machine Detergent 2 kg', 'BX-MTD-02KG', '896400400602', 'box', false, 1050, 1250, 1140, 55, 12, 42],
  [43, 31, 'Brixel Lemon Power Dishwash Liquid 500ml', 'BX-LDG-500M', '896400400750', 'bottle', false, 220, 280, 245, 110, 25, 43, ['896400400799', 12, 'Master Carton (12x500ml)']],
  [44, 32, 'Brixel Citrus Floor Disinfectant 1 Litre', 'BX-CFD-01L', '896400400801', 'bottle', false, 290, 360, 320, 85, 18, 44],
]

function twoDigits(n: number): string {
  return String(n).padStart(2, '0')
}

export const seedBrands: readonly brand[] = deepFreeze(
  BRAND_ROWS.map(([id, name, code, description]) => ({
    id,
    name,
    code,
    description,
    image: `/demo/brands/brand_${id}.webp`,
    status: 'active',
  })),
)

export const seedCategories: readonly category[] = deepFreeze(
  CATEGORY_ROWS.map(([id, name, code, description]) => ({
    id,
    name,
    code,
    description,
    image: `/demo/categories/cat_${id}.webp`,
    is_active: 1,
    status: 1,
  })),
)

export const seedSubcategories: readonly subcategory[] = deepFreeze(
  SUBCATEGORY_ROWS.map(([id, category_id, name, code, description]) => ({
    id,
    category_id,
    name,
    code,
    description,
    is_active: 1,
    status: 1,
  })),
)

export const seedProductFamilies: readonly product_family[] = deepFreeze(
  FAMILY_ROWS.map(([id, subcategory_id, brand_id, name, code]) => ({
    id,
    subcategory_id,
    category_id: SUBCATEGORY_ROWS[subcategory_id - 1][1],
    brand_id,
    name,
    code,
  })),
)

function packBarcode([barcode, multiplier, label]: PackRow): alternate_barcode {
  return { barcode, barcode_type: 'ALTERNATE', multiplier, label }
}

export const seedProducts: readonly product[] = deepFreeze(
  PRODUCT_ROWS.map((row): product => {
    const [id, familyId, name, sku, barcode, unit, fractional, cost, selling, wholesale, stock, min, imageNumber, pack] = row
    const family = FAMILY_ROWS[familyId - 1]
    const [, subcategoryId, brandId] = family
    const [, categoryId, subcategoryName, , subcategoryDescription] = SUBCATEGORY_ROWS[subcategoryId - 1]
    return {
      id,
      family_id: familyId,
      name,
      sku,
      barcode,
      brand_id: brandId,
      brand: BRAND_ROWS[brandId - 1][1],
      category_id: categoryId,
      category: CATEGORY_ROWS[categoryId - 1][1],
      subcategory_id: subcategoryId,
      subcategory: subcategoryName,
      unit,
      allow_fractional: fractional,
      cost_price: cost,
      selling_price: selling,
      wholesale_price: wholesale,
      stock,
      min_stock: min,
      image: `/demo/products/prod_${twoDigits(imageNumber)}.webp`,
      description: `${name}: ${subcategoryDescription.toLowerCase()}, sold by the ${unit}.`,
      is_active: 1,
      alternate_barcodes: pack ? [packBarcode(pack)] : [],
    }
  }),
)

export const seedBarcodeAliases: readonly barcode_alias[] = deepFreeze(
  PRODUCT_ROWS.flatMap(([id, , , , , , , , , , , , , pack]) =>
    pack ? [{ barcode: pack[0], product_id: id, barcode_type: 'ALTERNATE' as const, multiplier: pack[1], label: pack[2] }] : [],
  ),
)

/** The picture of a product added without one. */
export const DEFAULT_PRODUCT_IMAGE = '/demo/products/prod_01.svg'
/** The picture of a brand added through the sandbox (uploaded files are not kept). */
export const DEFAULT_BRAND_IMAGE = '/demo/brands/brand_new.svg'

/** The two reading guides of the help centre: fixed content, one panel per section. */
export interface guide_section {
  heading: string
  icon: string
  points: string[]
}

export interface help_guide {
  title: string
  sections: guide_section[]
}

export const STORE_ROUTINE: help_guide = {
  title: 'Standard Daily Store SOPs (Opening to Closing)',
  sections: [
    {
      heading: '1. Morning Opening Routine (08:30 AM)',
      icon: 'bi-sunrise',
      points: [
        'Switch on the counter computer and the receipt printer, and check that the printer has enough paper.',
        'Sign in and look at the low stock warnings on the Main Dashboard.',
        'Count the opening cash in the drawer and open the register before the first customer.',
      ],
    },
    {
      heading: '2. Day Shift Billing Operations',
      icon: 'bi-cart-check',
      points: [
        'Scan or search each product and compare the price on screen with the shelf label.',
        "Check a credit customer's name and phone before choosing Khata.",
        'Record petty-cash expenses under Expenses as soon as the money leaves the drawer.',
      ],
    },
    {
      heading: '3. Night Closing Routine (10:00 PM)',
      icon: 'bi-moon-stars',
      points: [
        "Filter Sales History by Today to see the day's cash, card and credit sales.",
        'Count the drawer against the opening cash plus cash sales minus cash expenses, and close the register.',
        "Review the day's profit in Reports before locking up.",
      ],
    },
  ],
}

export const HARDWARE_GUIDE: help_guide = {
  title: 'Store Hardware Setup Guide',
  sections: [
    {
      heading: 'Thermal Receipt Printers',
      icon: 'bi-printer',
      points: [
        'Works with common thermal printers such as Epson TM-T20, Bixolon SRP-350, Xprinter XP-80 and Black Copper BC-85AC.',
        "Install the printer's driver from its maker and print a test page from the computer.",
        'Load 80mm or 58mm paper rolls.',
        'Set the same width under Settings → Receipts & Invoices → "Thermal Paper Width".',
      ],
    },
    {
      heading: 'Barcode Scanners',
      icon: 'bi-upc-scan',
      points: [
        '1D and 2D scanners, wired (USB) or wireless, from makers such as Honeywell, Zebra and Datalogic.',
        'Plug and play: the scanner types the code like a keyboard, no driver needed.',
        'The scanner must send Enter after each code; most do so out of the box.',
      ],
    },
    {
      heading: 'Electronic Cash Drawers',
      icon: 'bi-safe',
      points: [
        "Connect the drawer's cable to the drawer port (RJ11) of the receipt printer.",
        "The drawer opens when a receipt prints: turn on \"open cash drawer\" in the printer driver's settings.",
      ],
    },
    {
      heading: 'Barcode Label Printers',
      icon: 'bi-tags',
      points: [
        'Works with label printers such as Zebra GK420t, TSC TE244 and Xprinter XP-360B.',
        'Use label rolls of 50x25mm or 38x28mm.',
        'Labels are printed from the Barcode Label Sheet Generator (Settings → Receipts & Invoices) for products of your inventory.',
      ],
    },
  ],
}
